/*
 * Logs the steps that skipOnFailure skipped and words a Failure for the user. Both put the
 * description, then " - ", then the number: "Disk full" with 61 gives "Disk full - 61".
 */
#include "platform/CommandFailure.h"

#include <QFileInfo>

// Debug messages only: a skipped step is part of normal use, and says nothing
// unless asked.
Q_LOGGING_CATEGORY(lcSkippedFailure, "tidewell.skipped", QtInfoMsg)

void logSkippedFailure(const std::exception &error, const StepPlace &where)
{
    // Returning before any formatting keeps skipped steps cheap while the category is off.
    if (!lcSkippedFailure().isDebugEnabled())
        return;
    // Only an AppError carries a number; any other exception logs its what() text alone.
    const auto *appError = dynamic_cast<const AppError *>(&error);
    const QString what = appError ? QString::fromStdString(appError->description) +
                                        QStringLiteral(" - ") + QString::number(appError->number)
                                  : QString::fromLocal8Bit(error.what());
    qCDebug(lcSkippedFailure).noquote()
        << QStringLiteral("skipped at %1:%2 (%3): %4")
               .arg(QFileInfo(QString::fromUtf8(where.file)).fileName())
               .arg(where.line)
               .arg(QString::fromUtf8(where.function), what);
}

QString failureText(const QString &lead, const Failure &failure)
{
    return lead + failure.description + QStringLiteral(" - ") + QString::number(failure.number);
}
