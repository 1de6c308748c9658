#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QButtonGroup;
class QStandardItemModel;

namespace TesselGUIToolkit {
class CLabel;
}

class QRadioButton;

namespace Doorward {

class CTreeViewWidget;

// The devices a face-blacklist operation goes to, under "Select All", with an optional upload
// mode row. The list is the host's devices when the panel is built, less those of kind 6.
class CUpLoadDeviceWidget : public QWidget {
    Q_OBJECT

public:
    explicit CUpLoadDeviceWidget(QWidget* parent = nullptr);
    ~CUpLoadDeviceWidget() override;

    std::vector<std::string> GetCheckedDevices() const;
    // 0 "UpLoad All", 1 "UpLoad Particular".
    int GetUpLoadMode() const;
    void SetModeVisible(bool visible);

    QStandardItemModel* DeviceModel() const { return m_pDeviceModel; }
    QRadioButton* UpLoadParticularButton() const { return m_pUpLoadParticularBtn; }

private:
    QWidget* m_pContainerWgt = nullptr;
    TesselGUIToolkit::CLabel* m_pModeLabel = nullptr;
    QRadioButton* m_pUpLoadAllBtn = nullptr;
    QRadioButton* m_pUpLoadParticularBtn = nullptr;
    CTreeViewWidget* m_pDownLoadWidget = nullptr;
    QStandardItemModel* m_pDeviceModel = nullptr;
    QButtonGroup* m_pModeGroup = nullptr;
};

} // namespace Doorward
