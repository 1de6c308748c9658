#pragma once

#include <QModelIndex>
#include <QSharedPointer>
#include <QWidget>

class QSortFilterProxyModel;

namespace TesselGUIToolkit {
class CSearchLineEdit;
class CTreeView;
} // namespace TesselGUIToolkit

namespace Doorward {

class CCardPersonModel;

// The pop-up of the card picker: a search field over the list of cards of known persons.
// Typing filters the list, Return steps to the next row. The list is every card of the site,
// so it is not built with the page: the first call that needs it (the first pop-up) takes the
// list the pickers share, and from then on it follows the stores.
class CSelectCardComboBoxViewContainer : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumHeight = 250;
    static constexpr int kSearchLength = 32;

    explicit CSelectCardComboBoxViewContainer(QWidget* parent = nullptr);
    ~CSelectCardComboBoxViewContainer() override;

    TesselGUIToolkit::CSearchLineEdit* GetSearchLineEdit() const { return m_pSearchEdit; }
    TesselGUIToolkit::CTreeView* GetTreeView() const { return m_pTreeView; }
    // The filtered list the view shows, over the shared list (taken now when not yet).
    QSortFilterProxyModel* GetProxyModel();
    CCardPersonModel* GetModel();
    // Whether the shared list has been taken yet.
    bool HasModel() const { return m_pModel != nullptr; }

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
    void EnsureModel();

    TesselGUIToolkit::CSearchLineEdit* m_pSearchEdit = nullptr;
    TesselGUIToolkit::CTreeView* m_pTreeView = nullptr;
    QSharedPointer<CCardPersonModel> m_pModel;
    QSortFilterProxyModel* m_pProxyModel = nullptr;
};

} // namespace Doorward
