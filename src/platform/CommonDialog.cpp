/*
 * Copies the choice that a subclass's show returns into FileName and FilterIndex, and splits a
 * Filter text into pairs of a description and its patterns.
 */
#include "platform/CommonDialog.h"

#include "platform/AppError.h"

bool CommonDialog::ShowOpen(QWidget *owner)
{
    return showBox(Box::Open, owner);
}

bool CommonDialog::ShowSave(QWidget *owner)
{
    return showBox(Box::Save, owner);
}

bool CommonDialog::showBox(Box box, QWidget *owner)
{
    const std::optional<Choice> choice = show(box, owner);
    // A cancel returns before the assignments, so FileName and FilterIndex keep their old values.
    if (!choice) {
        if (CancelError)
            throw AppError(cdlCancel, "tidewell.CommonDialog", "Cancel was selected.");
        return false;
    }
    FileName = choice->path;
    FilterIndex = choice->filterIndex;
    return true;
}

QList<CommonDialog::FilterEntry> CommonDialog::parseFilter(const QString &filter)
{
    QList<FilterEntry> entries;
    const QStringList parts = filter.split(u'|');
    // Parts are taken in pairs, so a trailing description with no pattern after it is never read:
    // "Text|*.txt|All" gives one entry.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &pattern : patterns)
            pattern = pattern.trimmed();
        // SkipEmptyParts keeps a blank part such as " " in "*.txt; ;*.md", and trimming turns it
        // into an empty string, which is removed here.
        patterns.removeAll(QString());
        if (!patterns.isEmpty())
            entries.append({parts[i], patterns});
    }
    return entries;
}
