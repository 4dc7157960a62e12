#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <variant>

namespace kitvane {

// One field of a stored record: a Text, a number, a Date, or Empty (a field that holds nothing,
// which only the reader produces).
class RecordValue {
public:
    enum class Kind { Empty, Text, Number, Date };

    RecordValue() = default;  // Empty
    static RecordValue text(QString value) { return RecordValue(std::move(value)); }
    static RecordValue whole_number(qint16 value) { return RecordValue(Number{double(value), true}); }
    static RecordValue number(double value, bool whole) { return RecordValue(Number{value, whole}); }
    static RecordValue date(QDate value) { return RecordValue(value); }

    Kind kind() const { return Kind(data_.index()); }
    bool is_empty() const { return kind() == Kind::Empty; }

    // The value as the program shows it: a Text unchanged, a number in decimal, a Date in the
    // system's short date form, Empty as the empty text.
    QString as_text() const;

    // A whole number, or a Text that holds one, in -32768..32767; Empty gives 0; anything else
    // has no whole-number value.
    std::optional<qint16> as_whole_number() const;

    // The raw contents, for the writer and for tests.
    const QString* text_value() const { return std::get_if<QString>(&data_); }
    const QDate* date_value() const { return std::get_if<QDate>(&data_); }
    std::optional<double> number_value() const;
    bool is_whole() const;

    friend bool operator==(const RecordValue&, const RecordValue&) = default;

private:
    struct Number {
        double value = 0;
        bool whole = true;  // written without a decimal point
        friend bool operator==(const Number&, const Number&) = default;
    };
    explicit RecordValue(QString v) : data_(std::move(v)) {}
    explicit RecordValue(Number v) : data_(v) {}
    explicit RecordValue(QDate v) : data_(v) {}

    std::variant<std::monostate, QString, Number, QDate> data_;
};

}  // namespace kitvane
