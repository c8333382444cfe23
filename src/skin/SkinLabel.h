// A label drawn by the skin, shown in place of a plain label when a skin is used.
// It takes its colours from the window's skin; an "&" in its text marks the
// access key that moves the focus to its buddy, as with a plain label.
#pragma once

#include <QLabel>

class SkinLabel : public QLabel
{
    Q_OBJECT
    Q_PROPERTY(bool LabelEnabled READ labelEnabled WRITE setLabelEnabled)
  public:
    explicit SkinLabel(const QString &text, QWidget *parent = nullptr);

    // Looks enabled or disabled in step with the text box beside it. Only the
    // look changes (the skin's disabled colour); the label itself stays enabled,
    // so its access key still reaches the buddy whenever the buddy takes focus.
    void setLabelEnabled(bool enabled);
    bool labelEnabled() const { return m_labelEnabled; }

  private:
    bool m_labelEnabled = true;
};
