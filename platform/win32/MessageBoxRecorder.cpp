// The recording message box presenter for tests.
#include "win32/MessageBoxRecorder.h"

#include <mutex>

namespace tovisk::win32 {

// Shared with the installed presenter, so that a box still being shown on another thread when the
// recorder goes keeps what it records alive.
struct MessageBoxRecorder::Record {
    explicit Record(int chosen) : answer(chosen) {}

    const int answer;
    mutable std::mutex lock;
    std::vector<MessageBoxRequest> boxes;
};

MessageBoxRecorder::MessageBoxRecorder(int answer) : m_record(std::make_shared<Record>(answer)) {
    m_previous = SetMessageBoxPresenter([record = m_record](const MessageBoxRequest& request) {
        const std::lock_guard lock(record->lock);
        record->boxes.push_back(request);
        return record->answer;
    });
}

MessageBoxRecorder::~MessageBoxRecorder() {
    SetMessageBoxPresenter(std::move(m_previous));
}

std::vector<MessageBoxRequest> MessageBoxRecorder::boxes() const {
    const std::lock_guard lock(m_record->lock);
    return m_record->boxes;
}

}  // namespace tovisk::win32
