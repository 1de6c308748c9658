#pragma once

#include "TesselGUIToolkit/LineEdit.h"

namespace TesselGUIToolkit {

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

} // namespace TesselGUIToolkit
