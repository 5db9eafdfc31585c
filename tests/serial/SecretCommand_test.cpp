// A SIM PIN leaves no trace in what the link shows or keeps.
#include "serial/SecretCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "serial/Serial.h"
#include "support/SerialProbe.h"

namespace {

// Every byte the text's buffer holds, past its end too.
std::string_view Buffer(const std::string& text) {
    return std::string_view(text.data(), text.capacity());
}

TEST(SecretCommand, AMaskedPinCommandKeepsItsNameAndLineEndOnly) {
    // Four stars stand for any PIN, so its length is hidden too, and a second code after a comma
    // goes with the first. The query, which has no equals sign, and other commands stay as they
    // are. A command without a line end gets none added.
    const struct {
        const char* command;
        const char* masked;
    } rows[] = {
        {"AT+CPIN=\"1234\"\r\n", "AT+CPIN=****\r\n"},
        {"AT+CPIN=\"87654321\"\r\n", "AT+CPIN=****\r\n"},
        {"at+cpin=4321\r", "at+cpin=****\r"},
        {"AT+CPIN=\"12345678\",\"0000\"\r\n", "AT+CPIN=****\r\n"},
        {"AT+CPIN=1234", "AT+CPIN=****"},
        {"AT+CPIN?\r\n", "AT+CPIN?\r\n"},
        {"AT+CGDCONT=1,\"IP\",\"internet\"\r\n", "AT+CGDCONT=1,\"IP\",\"internet\"\r\n"},
    };
    for (const auto& row : rows) {
        std::string command = row.command;
        MaskSecret(command);
        EXPECT_EQ(command, row.masked);
    }
}

TEST(SecretCommand, MaskingAndWipingOverwriteTheBytesThatHeldThePin) {
    std::string command = "AT+CPIN=\"86429753\"\r\n";
    MaskSecret(command);
    // The masked command is shorter, 14 characters after 20, so old digits could survive behind
    // its new end; the search therefore covers the whole buffer.
    EXPECT_EQ(Buffer(command).find("86429753"), std::string_view::npos);

    std::string pin = "AT+CPIN=\"86429753\"\r\n";
    const char* buffer = pin.data();
    WipeText(pin);
    EXPECT_TRUE(pin.empty());
    // The same address shows that the zeros checked next lie in the memory that held the PIN, not
    // in a new buffer.
    ASSERT_EQ(pin.data(), buffer);
    EXPECT_TRUE(std::all_of(Buffer(pin).begin(), Buffer(pin).end(), [](char c) { return c == '\0'; }));
}

TEST(SecretCommand, TheLinkGivesBackAnAnsweredPinCommandMasked) {
    CSerial serial;
    serial.QueueCommand("AT+CPIN=\"1234\"\r\n");
    serial.QueueCommand("AT+CPIN?\r\n");
    std::string head;
    // Taking the turn leaves the command in the queue, from which CompleteCommand then removes it,
    // masked.
    ASSERT_TRUE(SerialProbe::TakeSendTurn(serial, head));
    EXPECT_EQ(head, "AT+CPIN=\"1234\"\r\n") << "the writer sends the PIN itself";
    EXPECT_EQ(serial.CompleteCommand(), "AT+CPIN=****\r\n");
    EXPECT_EQ(serial.CompleteCommand(), "AT+CPIN?\r\n");
    // An empty queue gives an empty text.
    EXPECT_EQ(serial.CompleteCommand(), "");
}

}  // namespace
