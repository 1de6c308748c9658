#pragma once

#include "TesselGUIToolkit/SearchLineEdit.h"
#include <QPersistentModelIndex>
#include <QPointer>

class QAbstractItemView;

namespace TesselGUIToolkit {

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
