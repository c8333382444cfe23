/*
 * Variant.cpp holds the conversions and the comparison for Variant, the value that cRegistry reads
 * and writes. A value remembers which kind it holds, and each conversion checks that kind first. A
 * kind with nothing to convert gives 0, the empty text or no bytes. Equality first settles the
 * case of an empty side. It then compares any two integers by number, whatever their width, and
 * compares texts or bytes only against the same kind.
 */
#include "settings/Variant.h"

#include <QStringDecoder>
#include <QStringEncoder>

Variant Variant::fromBytes(const QByteArray &bytes)
{
    Variant v;
    v.m_kind = Kind::Bytes;
    v.m_bytes = bytes;
    return v;
}

std::int32_t Variant::toInt() const
{
    switch (m_kind) {
    case Kind::Int16:
    case Kind::Int32:
        return m_int;
    case Kind::Text: {
        bool ok = false;
        // Spaces around a number are dropped before reading it, so " 42 " gives 42, while "4x" or
        // "" fails to read and gives 0.
        const int n = m_text.trimmed().toInt(&ok, 10);
        return ok ? n : 0;
    }
    case Kind::Empty:
    case Kind::Bytes:
        break;
    }
    return 0;
}

QString Variant::toText() const
{
    switch (m_kind) {
    case Kind::Int16:
    case Kind::Int32:
        return QString::number(m_int);
    case Kind::Text:
        return m_text;
    case Kind::Bytes: {
        QStringDecoder decode(QStringConverter::System);
        return decode(m_bytes);
    }
    case Kind::Empty:
        break;
    }
    return {};
}

QByteArray Variant::toBytes() const
{
    switch (m_kind) {
    case Kind::Bytes:
        return m_bytes;
    case Kind::Text: {
        QStringEncoder encode(QStringConverter::System);
        return encode(m_text);
    }
    case Kind::Int16:
    case Kind::Int32:
        return QByteArray::number(m_int);
    case Kind::Empty:
        break;
    }
    return {};
}

bool operator==(const Variant &a, const Variant &b)
{
    using Kind = Variant::Kind;
    // An empty side equals only the other side's zero value: Empty against Int32 0 is true, and
    // against the text "0" is false.
    if (a.isEmpty() || b.isEmpty()) {
        const Variant &other = a.isEmpty() ? b : a;
        switch (other.m_kind) {
        case Kind::Empty:
            return true;
        case Kind::Int16:
        case Kind::Int32:
            return other.m_int == 0;
        case Kind::Text:
            return other.m_text.isEmpty();
        case Kind::Bytes:
            return other.m_bytes.isEmpty();
        }
    }
    // Width is ignored here, so an Int16 5 equals an Int32 5.
    if (a.isInteger() && b.isInteger())
        return a.m_int == b.m_int;
    if (a.m_kind != b.m_kind)
        return false;
    // Both sides are the same kind and neither is empty or an integer, so only texts or only bytes
    // are left to compare.
    return a.m_kind == Kind::Text ? a.m_text == b.m_text : a.m_bytes == b.m_bytes;
}
