/*
 * Runs GetKeyValue against a fake registry held in memory and checks the text it hands back, its
 * success flag and how it treated the key. Each table row fills the registry, makes one call and
 * compares the text that went in and came out. The fake also records opens, queries, buffer sizes
 * and closes, so the same test body shows that one open is matched by one close on success and
 * failure alike.
 */
#include "platform/sys_info.h"
#include "support/fake_registry.h"

#include "support/case_name.h"

#include <gtest/gtest.h>

#include <optional>

namespace kitvane {
namespace {

const QString kKey = QStringLiteral("SOFTWARE\\Vendor\\Tool");

// Takes unsigned char because a value such as 0xFF in a braced list would be a narrowing error for
// a signed char.
QByteArray bytes(std::initializer_list<unsigned char> codes) {
    QByteArray result;
    for (unsigned char code : codes)
        result.append(char(code));
    return result;
}

// A row with a value needs key_there true: set_value makes the key as well, as the last test
// relies on, and the checks for an absent key would then fail.
struct KeyValueCase {
    std::string name;
    bool key_there;
    std::optional<RegistryValue> value;  // the value "Item" of the key; nothing: no such value
    QString key_val_in;
    bool expected_ok;
    QString expected_key_val;
};

class GetKeyValueTest : public ::testing::TestWithParam<KeyValueCase> {};

TEST_P(GetKeyValueTest, ReadsTheValueAndClosesTheKey) {
    const KeyValueCase& c = GetParam();
    test::FakeRegistry registry;
    if (c.key_there)
        registry.values.add_key(RegistryRoot::LocalMachine, kKey);
    if (c.value)
        registry.values.set_value(RegistryRoot::LocalMachine, kKey, QStringLiteral("Item"), *c.value);

    // Goes in as well as out: numbers are appended to it, binary and unknown types leave it alone,
    // and failures empty it.
    QString KeyVal = c.key_val_in;
    EXPECT_EQ(GetKeyValue(registry, RegistryRoot::LocalMachine, kKey, QStringLiteral("Item"), KeyVal), c.expected_ok);
    EXPECT_EQ(KeyVal, c.expected_key_val);

    ASSERT_EQ(registry.opened.size(), 1);
    EXPECT_EQ(registry.opened[0].root, RegistryRoot::LocalMachine);
    EXPECT_EQ(registry.opened[0].name, kKey);
    EXPECT_EQ(registry.opened[0].access, 0x2003Fu);
    // One close is expected even when the key was not there to be opened.
    EXPECT_EQ(registry.closed.size(), 1);
    EXPECT_EQ(registry.open_key_count(), 0);
    if (c.key_there) {
        // A single query with 1024 bytes: a longer value is a failure, not a reason to ask again
        // with a larger buffer.
        EXPECT_EQ(registry.queried, QStringList{QStringLiteral("Item")});
        EXPECT_EQ(registry.buffer_sizes, QList<qsizetype>{1024});
    } else {
        EXPECT_TRUE(registry.queried.isEmpty());
    }
}

RegistryValue string(const QByteArray& data) { return {registry_type::kString, data}; }
RegistryValue number(const QByteArray& data) { return {registry_type::kNumber32, data}; }

// Either side of the limit: 1024 bytes without a terminating zero are read whole, one byte more
// fails.
const QByteArray kFullBuffer(1024, 'x');
const QByteArray kTooLong(1025, 'x');

// Data holding zeros is given with its length, as a plain literal would end at the first zero. One
// trailing zero is dropped at most.
INSTANTIATE_TEST_SUITE_P(
    Strings, GetKeyValueTest,
    ::testing::Values(
        KeyValueCase{"with_terminating_zero", true, string(QByteArray("/opt/info/run\0", 14)), "", true,
                     "/opt/info/run"},
        KeyValueCase{"without_terminating_zero_keeps_every_character", true, string("/opt/info/run"), "", true,
                     "/opt/info/run"},
        KeyValueCase{"two_zeros_lose_only_the_last", true, string(QByteArray("ab\0\0", 4)), "", true,
                     QString("ab") + QChar(0)},
        KeyValueCase{"only_a_zero_is_empty_text", true, string(QByteArray("\0", 1)), "old", true, ""},
        KeyValueCase{"no_bytes_at_all_is_empty_text", true, string(QByteArray()), "old", true, ""},
        KeyValueCase{"replaces_what_came_in", true, string(QByteArray("new\0", 4)), "old", true, "new"},
        KeyValueCase{"fills_the_whole_buffer", true, string(kFullBuffer), "", true, QString(kFullBuffer)},
        KeyValueCase{"accented_letters_in_the_systems_encoding", true, MemoryRegistry::string_value("/opt/été"), "",
                     true, "/opt/été"}),
    test::CaseName());

// Bytes become hex digits from last to first, without padding, after the text that came in. So 01
// 10 00 00 loses its last zero byte and gives 0, 10, 1, which is hex 0101, or 257. With "12"
// coming in, 05 00 00 00 gives hex 12005, or 73733. What cannot be read as a number stays as text
// behind &h.
INSTANTIATE_TEST_SUITE_P(
    Numbers, GetKeyValueTest,
    ::testing::Values(
        // The last zero byte is dropped like a string's, the rest run together from the last byte.
        KeyValueCase{"one", true, number(bytes({0x01, 0x00, 0x00, 0x00})), "", true, "1"},
        KeyValueCase{"zero", true, number(bytes({0x00, 0x00, 0x00, 0x00})), "", true, "0"},
        KeyValueCase{"every_byte_two_digits_reads_right", true, number(bytes({0x78, 0x56, 0x34, 0x12})), "", true,
                     "305419896"},
        KeyValueCase{"largest", true, number(bytes({0xFF, 0xFF, 0xFF, 0xFF})), "", true, "4294967295"},
        KeyValueCase{"single_digit_bytes_run_together", true, number(bytes({0x01, 0x10, 0x00, 0x00})), "", true,
                     "257"},
        KeyValueCase{"digits_follow_what_came_in", true, number(bytes({0x05, 0x00, 0x00, 0x00})), "12", true,
                     "73733"},
        KeyValueCase{"text_that_came_in_is_not_a_number", true, number(bytes({0x05, 0x00, 0x00, 0x00})), "/x",
                     true, "&h/x005"},
        KeyValueCase{"more_than_eight_digits_stay_as_text", true, number(QByteArray(5, char(0x11))), "", true,
                     "&h1111111111"},
        KeyValueCase{"no_bytes_leaves_the_prefix", true, number(QByteArray()), "", true, "&h"}),
    test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    OtherTypes, GetKeyValueTest,
    ::testing::Values(
        KeyValueCase{"binary_leaves_what_came_in", true, RegistryValue{registry_type::kBinary, "abc"}, "kept", true,
                     "kept"},
        KeyValueCase{"expandable_text_leaves_empty_text", true,
                     RegistryValue{registry_type::kExpandString, QByteArray("%x%\0", 4)}, "", true, ""},
        KeyValueCase{"unknown_code_leaves_what_came_in", true, RegistryValue{77, "zz"}, "kept", true, "kept"}),
    test::CaseName());

INSTANTIATE_TEST_SUITE_P(
    Failures, GetKeyValueTest,
    ::testing::Values(KeyValueCase{"no_such_key", false, std::nullopt, "kept", false, ""},
                      KeyValueCase{"no_such_value", true, std::nullopt, "kept", false, ""},
                      KeyValueCase{"value_longer_than_the_buffer", true, string(kTooLong), "kept", false, ""}),
    test::CaseName());

TEST(GetKeyValue, NamesAreMatchedWithoutRegardToCase) {
    test::FakeRegistry registry;
    registry.values.set_value(RegistryRoot::LocalMachine, kKey, QStringLiteral("Item"),
                              MemoryRegistry::string_value("found"));
    QString KeyVal;
    EXPECT_TRUE(GetKeyValue(registry, RegistryRoot::LocalMachine, kKey.toUpper(), QStringLiteral("ITEM"), KeyVal));
    EXPECT_EQ(KeyVal, "found");
    // KeyVal still holds "found" from the first call, so the empty text shows that the failure
    // cleared it.
    EXPECT_FALSE(GetKeyValue(registry, RegistryRoot::CurrentUser, kKey, QStringLiteral("Item"), KeyVal));
    EXPECT_EQ(KeyVal, "");
    EXPECT_EQ(registry.open_key_count(), 0);
}

}  // namespace
}  // namespace kitvane
