// The file boxes (Open, Save As, a skin file): the properties a window sets
// before it shows one, and the path the user chose.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QWidget;

class CommonDialog
{
  public:
    // Flags bits. Those the boxes act on: FILEMUSTEXIST (Open accepts only an
    // existing file) and OVERWRITEPROMPT (Save As asks before replacing a
    // file); the others are accepted and change nothing here.
    static constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x2;
    static constexpr std::uint32_t OFN_HIDEREADONLY = 0x4;
    static constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x800;
    static constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x1000;
    static constexpr std::uint32_t OFN_EXPLORER = 0x80000;

    // The error number a cancel raises when CancelError is set.
    static constexpr std::int32_t cdlCancel = 32755;

    virtual ~CommonDialog() = default;

    QString InitDir;     // the folder the box starts in
    QString DialogTitle; // the box's caption
    QString FileName;    // the name proposed; after a choice, the chosen file's full path
    // "Description|pattern|Description|pattern", a pattern being one or more
    // of "*.txt" joined by ';'.
    QString Filter;
    int FilterIndex = 1; // the filter chosen, from 1; after a choice, the one in use
    std::uint32_t Flags = 0;
    bool CancelError = false; // a cancel raises cdlCancel instead of returning false

    // Shows the box modal over owner. True when the user chose a file
    // (FileName and FilterIndex then say which); false when the box was
    // cancelled, which leaves every property as it was, or, with CancelError
    // set, an AppError cdlCancel "Cancel was selected." instead.
    bool ShowOpen(QWidget *owner);
    bool ShowSave(QWidget *owner);

    enum class Box { Open, Save };

    struct FilterEntry {
        QString description;
        QStringList patterns;
    };
    // The entries of a Filter text; a description without a pattern after it
    // is left out.
    static QList<FilterEntry> parseFilter(const QString &filter);

    struct Choice {
        QString path;
        int filterIndex;
    };

  protected:
    // Shows the box as the properties describe it; nullopt when cancelled.
    virtual std::optional<Choice> show(Box box, QWidget *owner) = 0;

  private:
    bool showBox(Box box, QWidget *owner);
};

// The boxes through QFileDialog. No extension is ever added to a typed name,
// whichever filter is chosen.
class SystemCommonDialog final : public CommonDialog
{
  protected:
    std::optional<Choice> show(Box box, QWidget *owner) override;
};
