// A document text box: drops replace its whole text instead of inserting at
// the drop point, text dragged out of it is offered for copying only, and Tab
// moves the focus instead of typing a tab.
#pragma once

#include <QPlainTextEdit>
#include <QPoint>

class DocumentEdit : public QPlainTextEdit
{
    Q_OBJECT
  public:
    // What a drop tells the drag source. NoEffect: the source never removes
    // its text, even after a move. ProposedEffect: the action the drag
    // proposed, so a move source may remove it.
    enum class DropReport { NoEffect, ProposedEffect };

    explicit DocumentEdit(DropReport report, QWidget *parent = nullptr);

  signals:
    // A drop brought this text (not empty, line breaks as the source gave
    // them). The receiver saves the old text and makes this the box's text.
    void textDropped(const QString &text);

  protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

  private:
    void keepSelectionVisible();

    DropReport m_report;
    bool m_mayStartDrag = false;
    QPoint m_pressPos;
};
