// The message stores through a driver on a simulated stick that answers slowly: listing both
// stores with a message split across them, a message that arrives, a delete, a long message sent
// in parts on the prompt, and a full store.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "messages/SmsStores.h"
#include "modem/HuaweiModem.h"
#include "support/DriverTestSupport.h"
#include "support/SimulatorSupport.h"

namespace {

// The tests run CSmsStores behind a CHuaweiModem driver that talks to a simulated stick. A test
// asks the stores for commands and queues them on the driver; the stick's answers come back
// through the IMessageLines callbacks, which feed them into the same stores. Both the test and the
// driver's reader thread reach the stores, so access goes through With and its one mutex.
// Initialize has to succeed before commands are queued, and the test then pumps the owner until
// the stores show the expected state or the timeout ends the wait.
constexpr int kSmsSessionTimeoutMs = 15000;
constexpr const char* kPart1 =
    "0891945102000000F0440D91947116325476F8000042305041700380130500032A03018C69F99C0E8287E5741608";
constexpr const char* kPart2 =
    "0891945102000000F0440D91947116325476F8000042305041701380140500032A0302E6E5F1DB4D06C1C3723A0B04";
constexpr const char* kPart3 =
    "0891945102000000F0440D91947116325476F80000423050417023800D0500032A0303E8E8B49CEC02";
constexpr const char* kVodafone = "0891945102000000F0040ED0D637396C7EBBCB00003221133295950A02C834";
constexpr const char* kSmsHello =
    "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07";

// The stores run on the driver's reader thread as the window would on its own: reports in, the
// commands they give queued on the driver.
class CStoresOnDriver : public IMessageLines {
public:
    void Attach(CModem* modem) { m_modem = modem; }
    // Keeps the order of the list, since a later command may rely on an earlier one. A command
    // with text in afterPrompt goes out in two steps, the text following the stick's prompt; an
    // empty list queues nothing.
    void Queue(const std::vector<StoreCommand>& commands) {
        for (const StoreCommand& command : commands) {
            if (command.afterPrompt.empty()) {
                m_modem->SendCommand(command.command);
            } else {
                m_modem->SendPromptedCommand(command.command, command.afterPrompt);
            }
        }
    }
    // Runs `use` under the lock and returns its result by value, so nothing that refers into the
    // stores leaves by the return. The mutex is not recursive: calling With again from inside
    // `use` would deadlock.
    template <class Fn>
    auto With(Fn use) {
        std::lock_guard guard(m_lock);
        return use(m_stores);
    }

    void OnUssdAnswer(const std::string& /*line*/) override {}
    void OnNewMessage(const std::string& store, int index) override {
        // With has returned and released the lock before Queue runs, so the driver is never called
        // from here with the stores locked.
        Queue(With([&](CSmsStores& stores) { return stores.OnNewMessage(store, index); }));
    }
    void OnListedMessage(int index, const std::string& pdu) override {
        With([&](CSmsStores& stores) { stores.OnListed(index, pdu); });
    }
    void OnMessageAnswer(const std::string& line) override {
        With([&](CSmsStores& stores) { stores.OnAnswer(line); });
    }
    void OnFinalResult(const std::string& command, bool ok, std::string_view line) override {
        With([&](CSmsStores& stores) { stores.OnFinalResult(command, ok, line); });
    }

private:
    std::mutex m_lock;
    CSmsStores m_stores;
    CModem* m_modem = nullptr;
};

class CStoreDriver : public CHuaweiModem {
public:
    CStoreDriver(std::wstring port, CStoresOnDriver& stores) : CHuaweiModem(std::move(port)) {
        // Attach comes before SetMessageLines, so m_modem is already set when the first report can
        // ask for commands to be queued.
        stores.Attach(this);
        SetMessageLines(&stores);
    }
    // Closes while the whole driver object still exists, before the base destructors run.
    ~CStoreDriver() override { Close(); }
};

modemsim::Options Stick(int storeSize = 10) {
    modemsim::Options options;
    options.dialect = modemsim::Dialect::HuaweiE;
    options.answerDelayMs = 60;
    options.unsolicitedIntervalMs = 0;
    options.messageStoreSize = storeSize;
    // The three parts lie out of order and across both stores, so joining them needs both
    // listings. They count as one inbox entry, which with the Vodafone message makes two entries
    // from four stored messages.
    options.storedMessages = {{"SM", kPart3}, {"SM", kPart1}, {"ME", kPart2}, {"ME", kVodafone}};
    return options;
}

class SmsSession : public DriverTest {
protected:
    // `done` is called with the lock held, so it must use the stores it is given and not call With
    // or InboxSize.
    bool PumpUntil(const std::function<bool(CSmsStores&)>& done) {
        return m_owner.PumpUntil([&] { return m_stores.With(done); }, kSmsSessionTimeoutMs);
    }
    std::size_t InboxSize() {
        return m_stores.With([](CSmsStores& stores) { return stores.Inbox().size(); });
    }

    // Each test's driver is a local, so it closes before these two members, which it reports to,
    // are destroyed.
    RecordingOwner m_owner;
    CStoresOnDriver m_stores;
};

TEST_F(SmsSession, ListsReceivesDeletesAndSends) {
    auto stick = StartStick(Stick());
    CStoreDriver driver(PortOf(*stick), m_stores);
    std::vector<std::wstring> announced;
    m_stores.With([&](CSmsStores& stores) {
        stores.onNewMessage = [&](const InboxMessage& message) { announced.push_back(message.sender); };
        return 0;
    });
    ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
    m_stores.Queue(m_stores.With([](CSmsStores& stores) { return stores.Refresh(); }));
    ASSERT_TRUE(PumpUntil([](CSmsStores& stores) { return stores.Inbox().size() == 2; }));
    m_stores.With([](CSmsStores& stores) {
        EXPECT_EQ(stores.Inbox()[0].text, L"First part, second part, third.");
        EXPECT_TRUE(stores.Inbox()[0].complete);
        EXPECT_EQ(stores.Inbox()[1].sender, L"Vodafone");
        EXPECT_EQ(stores.ServiceCentre(), L"+4915200000000");
        EXPECT_EQ(stores.Notice(), L"");
        return 0;
    });

    stick->DeliverMessage("SM", kSmsHello);
    // InboxSize takes the lock itself, so this pumps the owner directly; inside the fixture's
    // PumpUntil it would lock twice.
    ASSERT_TRUE(
        m_owner.PumpUntil([&] { return InboxSize() == 3 && !announced.empty(); }, kSmsSessionTimeoutMs));
    EXPECT_EQ(announced, std::vector<std::wstring>{L"+31641600986"});

    // A copy is taken, so Delete does not get a reference into the inbox it may change.
    const InboxMessage vodafone = m_stores.With([](CSmsStores& stores) { return stores.Inbox()[1]; });
    // Stops here if the new arrival moved the entries, rather than deleting another message.
    ASSERT_EQ(vodafone.sender, L"Vodafone");
    m_stores.Queue(m_stores.With([&](CSmsStores& stores) { return stores.Delete(vodafone); }));
    ASSERT_TRUE(PumpUntil([](CSmsStores& stores) { return stores.Inbox().size() == 2; }));

    // Starts as a fault, so the check for None below proves that Send wrote the result.
    SubmitFault fault = SubmitFault::Empty;
    // One SMS holds 160 characters of the 7-bit alphabet, or 153 when it is a part of a longer
    // one. So 200 characters go as 153 and 47, the two messages counted below.
    const std::wstring text(200, L'a');
    m_stores.Queue(m_stores.With([&](CSmsStores& stores) {
        return stores.Send({L"+4917612345678", text, L"", 0}, fault);
    }));
    EXPECT_EQ(fault, SubmitFault::None);
    ASSERT_TRUE(
        PumpUntil([](CSmsStores& stores) { return stores.Notice() == L"The message has been sent."; }));
    EXPECT_EQ(stick->SentMessages().size(), 2U);
    EXPECT_EQ(stick->EarlyCommands(), 0U);
}

TEST_F(SmsSession, AFullStoreIsTold) {
    // Two messages lie in each store, so a size of 2 fills both, and the notice has to name both.
    // The default of 10 leaves room, which is why the other test expects an empty notice.
    auto stick = StartStick(Stick(2));
    CStoreDriver driver(PortOf(*stick), m_stores);
    ASSERT_EQ(driver.Initialize(m_owner.Owner()), 1);
    m_stores.Queue(m_stores.With([](CSmsStores& stores) { return stores.Refresh(); }));
    ASSERT_TRUE(PumpUntil([](CSmsStores& stores) { return stores.Inbox().size() == 2; }));
    const std::wstring notice = m_stores.With([](CSmsStores& stores) { return stores.Notice(); });
    EXPECT_THAT(notice, testing::HasSubstr(L"The SIM's message store is full"));
    EXPECT_THAT(notice, testing::HasSubstr(L"The stick's message store is full"));
}

}  // namespace
