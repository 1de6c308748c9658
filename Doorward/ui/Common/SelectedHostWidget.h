#pragma once

#include <QWidget>

#include <map>
#include <string>
#include <vector>

class QAbstractItemModel;
class QFrame;
class QGridLayout;

namespace TesselGUIToolkit {
class CLabel;
class CToolPushButton;
} // namespace TesselGUIToolkit

namespace Doorward {

// The controllers a configuration covers, as checkable buttons in a grid that follows the
// panel's width; "Delete" removes the checked ones and "Clear" all, each after a question.
class CSelectedHostWidget : public QWidget {
    Q_OBJECT

public:
    explicit CSelectedHostWidget(QWidget* parent = nullptr);
    ~CSelectedHostWidget() override;

    // The tab's device tree model; the grid is laid out only once it is set.
    void SetDeviceModel(QAbstractItemModel* model);
    void SetHosts(const std::vector<std::string>& hostGuids);
    std::vector<std::string> GetSelectedHosts() const;
    void SetWidgetEnabled(bool enabled);
    void UpdateSelectNum();
    void RelayoutHosts();

    // For the tabs and tests.
    TesselGUIToolkit::CToolPushButton* GetHostButton(const std::string& guid) const;
    int GetColumnCount() const { return m_iColumnCount; }
    QGridLayout* GetHostGrid() const { return m_pGridLayoutSubsytem; }

signals:
    void SignalSelectHostChanged();

public slots:
    void OnSelectBtnClicked();
    void OnDeleteBtnClicked();
    void OnClearAllBtnClicked();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    std::vector<std::string> m_vecHosts;
    std::map<std::string, TesselGUIToolkit::CToolPushButton*> m_mapHostBtns;
    int m_iColumnCount = 4;
    QAbstractItemModel* m_pDeviceModel = nullptr;
    QFrame* m_pTittleFrame = nullptr;
    TesselGUIToolkit::CLabel* m_pSelectNumLabel = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pDeleteButton = nullptr;
    TesselGUIToolkit::CToolPushButton* m_pClearButton = nullptr;
    QGridLayout* m_pGridLayoutSubsytem = nullptr;
};

} // namespace Doorward
