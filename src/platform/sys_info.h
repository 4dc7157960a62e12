#pragma once

#include "platform/message_boxes.h"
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

inline const QString kSysInfoUnavailable = QStringLiteral("System Information Is Unavailable At This Time");

// Reads the value `SubKeyRef` of the key `KeyName` under `KeyRoot` into `KeyVal`.
// - A string value becomes the text of its bytes, without the terminating zero when it has one.
// - A 32-bit number: the codes of its bytes, from the last to the first, each in hexadecimal
//   without leading zeros, are appended to `KeyVal` as it came in; "&h" is put in front and the
//   text is formatted like any text that reads as a number: "&h" followed by one to eight
//   hexadecimal digits gives that number, read as unsigned, in decimal; any other text stays as
//   it is. Because the digits are run together and a last zero byte is dropped first, the result
//   is not always the stored number: bytes 01 00 00 00 give "&h001", that is "1", but
//   01 10 00 00 give "&h0101", that is "257". No caller reads a number value.
// - A value of any other type leaves `KeyVal` as it came in, and still counts as read.
// Returns false with an empty `KeyVal` when the key cannot be opened or the value cannot be read.
// The key is closed again on every path.
bool GetKeyValue(Registry& registry, RegistryRoot KeyRoot, const QString& KeyName, const QString& SubKeyRef,
                 QString& KeyVal);

// Starts the system information program: the one the registry names, or else MSINFO32.EXE in the
// shared tools folder the registry names, in a normal window with the focus. When neither is
// there or the start fails, shows "System Information Is Unavailable At This Time" (OK button).
// Returns whether a program was started.
bool StartSysInfo(Registry& registry, ProgramStarter& starter, MessageBoxes& boxes);

}  // namespace kitvane
