#pragma once

#include "TesselGUIToolkit/LineEdit.h"

#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;
class QToolButton;

namespace TesselGUIToolkit {

// A filter field with a clear button: reports every change and a clearing.
class CFilterLineEdit : public CLineEdit {
    Q_OBJECT

public:
    explicit CFilterLineEdit(QWidget* parent = nullptr);
    ~CFilterLineEdit() override;

signals:
    void SignalFilterChanged(const QString& text);
    void SignalClearText();
};

// A search field: reports changes, and Return (or the search action) as a search for the next
// match.
class CSearchLineEdit : public CLineEdit {
    Q_OBJECT

public:
    explicit CSearchLineEdit(QWidget* parent = nullptr);
    ~CSearchLineEdit() override;

    void ClearFilterText();
    void SetMaxLineEditLength(int length, QObject* validatorParent = nullptr);
    QString GetCurrentFilterText() const;

signals:
    void SignalFilterChanged(const QString& text);
    void SignalSearch();
};

// A search field bound to a view: typing selects and scrolls to the first item whose text
// contains the filter; Return moves to the next one.
class CLocationViewWidget : public CSearchLineEdit {
    Q_OBJECT

public:
    explicit CLocationViewWidget(QWidget* parent = nullptr);
    ~CLocationViewWidget() override;

    void SetView(QAbstractItemView* view);
    // True while a batch of model changes runs: the widget then leaves the view alone.
    void SetSignalConnectFlag(bool busy);
    QModelIndex CurrentMatch() const;

private:
    void Locate(bool next);

    QPointer<QAbstractItemView> m_pView;
    bool m_bBusy = false;
    QPersistentModelIndex m_current;
};

} // namespace TesselGUIToolkit
