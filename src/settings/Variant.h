// The value that cRegistry reads and writes: empty, a 16-bit or 32-bit signed
// integer, a text, or an array of bytes. The empty value equals both 0 and the
// empty text, so a missing setting reads as "nothing" whatever its kind.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

class Variant
{
  public:
    enum class Kind { Empty, Int16, Int32, Text, Bytes };

    Variant() = default;
    Variant(std::int16_t value) : m_kind(Kind::Int16), m_int(value) {}
    Variant(std::int32_t value) : m_kind(Kind::Int32), m_int(value) {}
    Variant(const QString &text) : m_kind(Kind::Text), m_text(text) {}
    Variant(const char *utf8) : m_kind(Kind::Text), m_text(QString::fromUtf8(utf8)) {}
    static Variant fromBytes(const QByteArray &bytes);
    // No other kinds: a double, a bool or a 64-bit number must be made one of the
    // above on purpose.
    template <typename T> Variant(T) = delete;

    Kind kind() const { return m_kind; }
    bool isEmpty() const { return m_kind == Kind::Empty; }
    bool isInteger() const { return m_kind == Kind::Int16 || m_kind == Kind::Int32; }

    // Empty and text give 0 (a text holding a decimal number gives that number);
    // bytes give 0.
    std::int32_t toInt() const;
    // Empty gives the empty text; numbers their decimal digits; bytes their
    // characters in the system's 8-bit codec.
    QString toText() const;
    // Empty gives no bytes; texts their bytes in the system's 8-bit codec; numbers
    // their decimal digits.
    QByteArray toBytes() const;

    // Same kind and value, or one side empty and the other 0, the empty text or no
    // bytes. A number and a text are never equal.
    friend bool operator==(const Variant &a, const Variant &b);

  private:
    Kind m_kind = Kind::Empty;
    std::int32_t m_int = 0;
    QString m_text;
    QByteArray m_bytes;
};
