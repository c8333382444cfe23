// A label drawn by the skin, shown in place of a plain label when a skin is used.
#pragma once

#include <QLabel>

class SkinLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool LabelEnabled READ labelEnabled WRITE setLabelEnabled)
public:
    explicit SkinLabel(const QString &text, QWidget *parent = nullptr);

    // Looks enabled or disabled in step with the text box beside it.
    void setLabelEnabled(bool enabled);
    bool labelEnabled() const { return m_labelEnabled; }

private:
    bool m_labelEnabled = true;
};
