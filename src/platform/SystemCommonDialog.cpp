#include "platform/CommonDialog.h"

#include <QFileDialog>

namespace
{

// A name filter as QFileDialog takes it: "Description (patterns)". "*.*" is
// every file where the filters come from, so it becomes "*" here, where it
// would otherwise leave out names without a dot.
QString nameFilter(const CommonDialog::FilterEntry &entry)
{
    QStringList patterns;
    for (const QString &pattern : entry.patterns)
        patterns.append(pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    return entry.description + QStringLiteral(" (") + patterns.join(u' ') + u')';
}

} // namespace

std::optional<CommonDialog::Choice> SystemCommonDialog::show(Box box, QWidget *owner)
{
    QFileDialog dialog(owner, DialogTitle, InitDir);
    const bool save = box == Box::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(!save && (Flags & OFN_FILEMUSTEXIST) != 0 ? QFileDialog::ExistingFile
                                                                 : QFileDialog::AnyFile);
    // The list shows the descriptions alone, as they are written.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, (Flags & OFN_OVERWRITEPROMPT) == 0);

    QStringList filters;
    QStringList descriptions;
    for (const FilterEntry &entry : parseFilter(Filter)) {
        filters.append(nameFilter(entry));
        descriptions.append(entry.description);
    }
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(FilterIndex - 1, filters.first()));
    }
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The box names the chosen filter by its description alone.
    const QString chosen = dialog.selectedNameFilter();
    qsizetype used = descriptions.indexOf(chosen);
    if (used < 0)
        used = filters.indexOf(chosen);
    return Choice{dialog.selectedFiles().constFirst(), used >= 0 ? int(used) + 1 : FilterIndex};
}
