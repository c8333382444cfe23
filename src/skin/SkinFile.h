// The .skn skin file: a small INI-style text that names the colours of the
// window parts and a few style switches. Reading checks everything; a skin
// that passes holds only values the style generator can trust.
//
// The format (UTF-8, a byte order mark is allowed, at most 64 KiB):
//
//   ; a comment: a line whose first non-blank character is ';' or '#'
//   [skin]
//   name = Win Aqua            required, 1 to 64 characters
//   author = Morvane           optional, up to 64 characters
//   [colors]
//   window = #dfe6ee           all ten required, each exactly #rrggbb:
//   text, base, button, button-text, highlight, highlight-text, link,
//   disabled, frame
//   [style]                    optional section, every key optional
//   corner-radius = 3          0 to 12 pixels (default 3)
//   gradient = yes             yes or no (default no)
//   border-width = 1           0 to 4 pixels (default 1)
//
// Blank lines are ignored. Section and key names are ASCII and compare
// case-blind; blanks around names, '=' and values do not count. Comments take a
// whole line (a '#' after '=' is part of the value). Every other line is an
// error: unknown sections and keys, a section or key given twice, a key before
// any section, a line without '=', values out of range, control characters.
#pragma once

#include <QByteArrayView>
#include <QColor>
#include <QString>

#include <optional>

struct SkinData {
    QString name;
    QString author;

    QColor window;
    QColor text;
    QColor base;
    QColor button;
    QColor buttonText;
    QColor highlight;
    QColor highlightText;
    QColor link;
    QColor disabled;
    QColor frame;

    int cornerRadius = 3;
    bool gradient = false;
    int borderWidth = 1;

    bool operator==(const SkinData &) const = default;
};

inline constexpr qsizetype kMaxSkinFileBytes = 64 * 1024;

enum class SkinFault {
    None,
    NotFound,   // no file by that name
    CannotRead, // a folder, a device, no permission, a read error
    Invalid,    // the text is not a valid skin
};

struct SkinReadResult {
    std::optional<SkinData> skin;
    SkinFault fault = SkinFault::None;
    int line = 0; // 1-based line of the problem; 0 when it concerns the whole file
    QString problem;
};

// Checks a skin file's bytes.
SkinReadResult parseSkinText(QByteArrayView bytes);

// Reads and checks the file at path. Never blocks on a device or pipe and
// never reads more than a skin file may hold.
SkinReadResult readSkinFile(const QString &path);

// A skin in the file's plain form (every key, in the order above, LF line
// breaks), which parseSkinText reads back as the same skin.
QByteArray writeSkinText(const SkinData &skin);
