// The clipboard's plain-text form, as the program's commands see it.
#pragma once

#include <QString>

#include <optional>

class Clipboard
{
  public:
    virtual ~Clipboard() = default;
    // The clipboard's plain text with CR LF line breaks; an empty text when the
    // clipboard holds no text; nullopt when the clipboard cannot be read (held
    // open elsewhere, or held by a program that does not answer).
    virtual std::optional<QString> text() = 0;
    // Empties the clipboard and puts the text on it (CR LF line breaks in, the
    // platform's own line breaks on the clipboard). False when it cannot be written.
    virtual bool setText(const QString &crlfText) = 0;
};

// The system clipboard through QClipboard.
class SystemClipboard final : public Clipboard
{
  public:
    std::optional<QString> text() override;
    bool setText(const QString &crlfText) override;
};
