#pragma once

#include "Featurebook/ConfigCapXML.h"
#include "TesselGUIToolkit/WidgetMenu.h"

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVector>

class QGridLayout;
class QHBoxLayout;
class QLabel;

namespace TesselGUIToolkit {
class CComboBox;
class CPushButton;
class CValidateLineEdit;
} // namespace TesselGUIToolkit

namespace TesselPlayWindow {

// The sub-menu of "Convert Play": resolution, bit rate and frame rate the device re-encodes
// the recorded stream to, as the device network library's codes.
class CConvertPlaybackMenuWidget : public TesselGUIToolkit::CWidgetMenu {
    Q_OBJECT

public:
    explicit CConvertPlaybackMenuWidget(QWidget* parent = nullptr);

    void SetConvertPlaybackAbility(const QVector<Featurebook::VideoResolutionEntryOfPlayConvert>& entries);

    struct Form {
        QGridLayout* gridLayout = nullptr;
        QLabel* m_pLaResolution = nullptr;
        TesselGUIToolkit::CComboBox* m_pComboResolution = nullptr;
        QLabel* m_pLaVideoBitrate = nullptr;
        QHBoxLayout* horizontalLayout = nullptr;
        TesselGUIToolkit::CComboBox* m_pComboVideoBitrate = nullptr;
        TesselGUIToolkit::CValidateLineEdit* m_pEditBitrate = nullptr;
        QLabel* m_pLaVideoBitrateUnit = nullptr;
        QLabel* m_pLaFrameRate = nullptr;
        TesselGUIToolkit::CPushButton* m_pBtnStart = nullptr;
        TesselGUIToolkit::CComboBox* m_pComboFrameRate = nullptr;
    };
    const Form& GetForm() const { return ui; }

signals:
    void SignalStartConvertPlayback(int iResolution, int iBitRate, int iFrameRate);

public slots:
    void OnResolutionChanged(int iIndex);
    void OnStartConvertPlayback();

private:
    using TextCode = QPair<QString, int>;
    void SetupUi();
    void RetranslateUi();

    Form ui;
    QMap<int, QString> m_mapBitrateText;
    QMap<int, QString> m_mapFrameRateText;
    QList<TextCode> m_vecResolution;
    QMap<TextCode, QList<TextCode>> m_mapResolutionBitrates;
    QMap<TextCode, QList<TextCode>> m_mapResolutionFrameRates;
};

} // namespace TesselPlayWindow
