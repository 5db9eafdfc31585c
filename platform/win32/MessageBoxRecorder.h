// For tests: answers every message box with a chosen button and records what was asked, so that no
// test blocks on a box or writes one to the terminal.
//
//     tovisk::win32::MessageBoxRecorder recorder(IDNO);
//     ...code under test...
//     EXPECT_EQ(recorder.boxes().at(0).caption, L"Warning");
#pragma once

#include <memory>
#include <vector>

#include "win32/Messages.h"

namespace tovisk::win32 {

// Installs itself as the presenter for its lifetime and puts the previous one back afterwards.
// Boxes may come from any thread.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    // A copy of every box shown so far, oldest first.
    std::vector<MessageBoxRequest> boxes() const;

private:
    struct Record;
    std::shared_ptr<Record> m_record;
    MessageBoxPresenter m_previous;
};

}  // namespace tovisk::win32
