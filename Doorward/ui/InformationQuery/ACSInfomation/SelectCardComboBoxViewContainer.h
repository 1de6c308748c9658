#pragma once

#include <QModelIndex>
#include <QWidget>

class QSortFilterProxyModel;

namespace TesselGUIToolkit {
class CSearchLineEdit;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CCardPersonModel;

// The pop-up of the card picker: a search field over the list of cards of known persons.
// Typing filters the list, Return steps to the next row.
class CSelectCardComboBoxViewContainer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumHeight = 250;
    static constexpr int kSearchLength = 32;

    explicit CSelectCardComboBoxViewContainer(QWidget* parent = nullptr);
    ~CSelectCardComboBoxViewContainer() override;

    TesselGUIToolkit::CSearchLineEdit* GetSearchLineEdit() const { return m_pSearchEdit; }
    TesselGUIToolkit::CTreeView* GetTreeView() const { return m_pTreeView; }
    QSortFilterProxyModel* GetProxyModel() const { return m_pProxyModel; }
    CCardPersonModel* GetModel() const { return m_pModel; }

signals:
    void SignalPressed(QModelIndex index);
    void SignalClicked(QModelIndex index);
    void SignalCurrentIndexChanged(QModelIndex index);

private slots:
    void OnFilterChanged(QString strFilterString);
    void OnSearchNext();

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    TesselGUIToolkit::CSearchLineEdit* m_pSearchEdit = nullptr;
    TesselGUIToolkit::CTreeView* m_pTreeView = nullptr;
    CCardPersonModel* m_pModel = nullptr;
    QSortFilterProxyModel* m_pProxyModel = nullptr;
};

} // namespace Doorward
