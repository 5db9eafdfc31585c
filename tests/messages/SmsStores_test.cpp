// The message stores' commands and what their answers make of the list and the notice.
#include "messages/SmsStores.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;

constexpr const char* kHello = "07911326040000F0040B911346610089F60000208062917314080CC8F71D14969741F977FD07";

// Plays the stick's part for one store: selected (with its usage answer), then listed.
void List(CSmsStores& stores, const std::string& store, const char* usage,
          const std::vector<std::string>& pdus) {
    // The order is the stick's own: the usage answer comes before the OK of the selection, and the
    // listed PDUs come before the OK that ends the listing.
    stores.OnAnswer(usage);
    stores.OnFinalResult("AT+CPMS=\"" + store + "\",\"" + store + "\",\"" + store + "\"\r\n", true, "OK");
    // Places count from 0 in the order given, so the first PDU of a store lies at index 0.
    int index = 0;
    for (const std::string& pdu : pdus) {
        stores.OnListed(index++, pdu);
    }
    stores.OnFinalResult("AT+CMGL=4\r\n", true, "OK");
}

TEST(SmsStores, RefreshSetsUpAndListsBothStores) {
    CSmsStores stores;
    // AT+CMGL lists whichever store is selected, so each listing must directly follow its own
    // AT+CPMS. PDU mode is set first, because the answers are decoded as PDUs.
    EXPECT_THAT(
        stores.Refresh(),
        ElementsAre(StoreCommand{"AT+CMGF=0\r\n", ""}, StoreCommand{"AT+CNMI=2,1,0,0,0\r\n", ""},
                    StoreCommand{"AT+CSCA?\r\n", ""}, StoreCommand{"AT+CPMS=\"SM\",\"SM\",\"SM\"\r\n", ""},
                    StoreCommand{"AT+CMGL=4\r\n", ""}, StoreCommand{"AT+CPMS=\"ME\",\"ME\",\"ME\"\r\n", ""},
                    StoreCommand{"AT+CMGL=4\r\n", ""}));
}

TEST(SmsStores, ListsAndDeletesByPlace) {
    CSmsStores stores;
    // Huawei E1752's answer shape, and a PDU that cannot be read.
    List(stores, "SM", "+CPMS: 0,50,0,50,0,50", {});
    // The second PDU is too short to decode. It is left out of the inbox but counted in the
    // notice, so the user learns that it exists.
    List(stores, "ME", "+CPMS: 2,50,2,50,2,50", {kHello, "0791"});
    ASSERT_EQ(stores.Inbox().size(), 1U);
    EXPECT_THAT(stores.Inbox()[0].places, ElementsAre(StorePlace{"ME", 0}));
    EXPECT_EQ(stores.Notice(), L"1 stored message(s) could not be read.");
    // An index means something only within a store, so the store is selected before AT+CMGD names
    // the place.
    const std::vector<StoreCommand> commands = stores.Delete(stores.Inbox()[0]);
    ASSERT_GE(commands.size(), 2U);
    EXPECT_EQ(commands[0].command, "AT+CPMS=\"ME\",\"ME\",\"ME\"\r\n");
    EXPECT_EQ(commands[1].command, "AT+CMGD=0\r\n");
    EXPECT_EQ(commands[2].command, "AT+CMGF=0\r\n") << "the list is read again";
}

TEST(SmsStores, TellsAFullStore) {
    CSmsStores stores;
    // ZTE MF710M writes blanks after every comma.
    List(stores, "SM", "+CPMS: 10, 10, 10, 10, 10, 10", {});
    EXPECT_EQ(stores.Notice(),
              L"The SIM's message store is full: the stick takes no more messages until some are deleted.");
    CSmsStores refusing;
    // The selection tells the stores object which store the refusal below belongs to, and so
    // whether the notice names the SIM or the stick. Here fullness is learnt from the error alone,
    // with no usage answer.
    refusing.OnFinalResult("AT+CPMS=\"ME\",\"ME\",\"ME\"\r\n", true, "OK");
    refusing.OnFinalResult("AT+CMGL=4\r\n", false, "+CMS ERROR: 322");
    EXPECT_THAT(refusing.Notice(), testing::StartsWith(L"The stick's message store is full"));
}

TEST(SmsStores, SendsInPartsAndTellsTheOutcome) {
    CSmsStores stores;
    SubmitFault fault = SubmitFault::Empty;
    // 200 letters split into 153 and 47. The number in AT+CMGS is the TPDU length: 15 octets of
    // fields for this recipient plus 140 of user data make 155; "hi" gives 15 + 2 = 17.
    const std::vector<StoreCommand> parts =
        stores.Send({L"+4917612345678", std::wstring(200, L'a'), L"", 0}, fault);
    ASSERT_EQ(parts.size(), 2U);
    EXPECT_EQ(parts[0].command, "AT+CMGS=155\r");
    // The PDU is sent only after the stick's prompt, and Ctrl-Z (0x1A) ends it.
    EXPECT_TRUE(parts[0].afterPrompt.ends_with("\x1A"));
    EXPECT_EQ(stores.Notice(), L"Sending…");
    stores.OnAnswer("+CMGS: 4");
    stores.OnFinalResult(parts[0].command, true, "OK");
    // One part confirmed out of two is not yet a sent message.
    EXPECT_EQ(stores.Notice(), L"Sending…");
    stores.OnAnswer("+CMGS: 5");
    stores.OnFinalResult(parts[1].command, true, "OK");
    EXPECT_EQ(stores.Notice(), L"The message has been sent.");
    // Cancelled with ESC, the stick says OK but gives no reference.
    const std::string single = stores.Send({L"+4917612345678", L"hi", L"", 0}, fault).at(0).command;
    EXPECT_EQ(single, "AT+CMGS=17\r");
    // The references 4 and 5 of the message before must not count for this one, so a new Send
    // starts afresh.
    stores.OnFinalResult(single, true, "OK");
    EXPECT_EQ(stores.Notice(), L"The message could not be sent (OK).");
    // The same recipient and text give the same command, so the earlier string serves for this
    // result too.
    stores.Send({L"+4917612345678", L"hi", L"", 0}, fault);
    stores.OnFinalResult(single, false, "+CMS ERROR: 304");
    EXPECT_EQ(stores.Notice(), L"The message could not be sent (+CMS ERROR: 304).");
    EXPECT_TRUE(stores.Send({L"0176 bad", L"hi", L"", 0}, fault).empty());
    EXPECT_EQ(fault, SubmitFault::BadRecipient);
}

TEST(SmsStores, ServiceCentreOnlyWhenItIsANumber) {
    CSmsStores stores;
    stores.OnAnswer("+CSCA: \"+919422099997\",145");  // Huawei E173
    EXPECT_EQ(stores.ServiceCentre(), L"+919422099997");
    // The quoted text holds backslashes and letters, not a number. It must clear the centre learnt
    // above, not leave the old one standing.
    stores.OnAnswer("+CSCA: \"\\r\\nATD\",129");
    EXPECT_EQ(stores.ServiceCentre(), L"");
}

}  // namespace
