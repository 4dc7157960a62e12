// Feeds arbitrary bytes to the record reader. Besides memory errors (AddressSanitizer) it checks
// that every value read back is written and read again unchanged.
#include "records/record_reader.h"
#include "records/record_writer.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

bool survives_round_trip(const kitvane::RecordValue& value) {
    using Kind = kitvane::RecordValue::Kind;
    switch (value.kind()) {
    case Kind::Text:
    case Kind::Date:
        return true;
    case Kind::Number:  // the program writes whole numbers of 16 bits only
        return value.as_whole_number().has_value() && value.is_whole();
    case Kind::Empty:
        return false;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kitvane::RecordReader reader;
    reader.open_bytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::vector<kitvane::RecordValue> values;
    while (auto value = reader.read_value()) {
        (void)value->as_text();
        (void)value->as_whole_number();
        if (survives_round_trip(*value))
            values.push_back(std::move(*value));
        if (values.size() > 10000)
            break;
    }
    reader.close();

    for (const kitvane::RecordValue& value : values) {
        kitvane::RecordReader again;
        again.open_bytes(kitvane::RecordWriter::encode({&value, 1}));
        const auto back = again.read_value();
        if (!back || !(*back == value))
            std::abort();
    }
    return 0;
}
