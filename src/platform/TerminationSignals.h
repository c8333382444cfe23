// Turns the signals by which the desktop or a terminal ends a program (SIGTERM,
// SIGHUP, SIGINT) into a Qt signal delivered on the event loop, so that the
// program can close its window in the ordinary way and keep its settings. A
// second such signal ends the program at once, as if none had been caught.
// One object per process; without one the signals keep their usual effect.
#pragma once

#include <QObject>

class QSocketNotifier;

class TerminationSignals final : public QObject
{
    Q_OBJECT
  public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

  signals:
    // The number of the signal that arrived.
    void received(int signalNumber);

  private:
    void readPending();

    QSocketNotifier *m_notifier = nullptr;
};
