/*
 * Builds the one-line message shown when a command ends on a failure.
 */
#include "FailureReport.h"

QString failureText(const QString &action, const Failure &failure)
{
    return action + QStringLiteral(" Error: ") + failure.description + QStringLiteral(" - ") +
           QString::number(failure.number);
}
