#pragma once

#include "platform/program_starter.h"
#include "platform/registry.h"

#include <QString>

namespace kitvane {

// Where the system keeps the path of its system information program.
inline const QString kSysInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString kSysInfoValue = QStringLiteral("PATH");
// Where the system keeps the folder of the shared tools, which may hold the program.
inline const QString kSysInfoLocationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
inline const QString kSysInfoLocationValue = QStringLiteral("MSINFO");
inline const QString kSysInfoProgram = QStringLiteral("MSINFO32.EXE");

// Reads the value `sub_key_ref` of the key `key_name` under `key_root` into `key_value`.
// - A string value becomes the text of its bytes, without the terminating zero when it has one.
// - A 32-bit number: the codes of its bytes, from the last to the first, each in hexadecimal
//   without leading zeros, are appended to `key_value` as it came in; "&h" is put in front and the
//   text is formatted like any text that reads as a number: "&h" followed by one to eight
//   hexadecimal digits gives that number, read as unsigned, in decimal; any other text stays as
//   it is. Because the digits are run together and a last zero byte is dropped first, the result
//   is not always the stored number: bytes 01 00 00 00 give "&h001", that is "1", but
//   01 10 00 00 give "&h0101", that is "257". No caller reads a number value.
// - A value of any other type leaves `key_value` as it came in, and still counts as read.
// Returns false with an empty `key_value` when the key cannot be opened or the value cannot be read.
// The key is closed again on every path.
bool GetKeyValue(Registry& registry, RegistryRoot key_root, const QString& key_name, const QString& sub_key_ref,
                 QString& key_value);

// Starts the system information program: the one the registry names, or else MSINFO32.EXE in the
// shared tools folder the registry names, in a normal window with the focus. Returns whether a
// program was started: false when neither is there or the start fails.
bool StartSysInfo(Registry& registry, ProgramStarter& starter);

}  // namespace kitvane
