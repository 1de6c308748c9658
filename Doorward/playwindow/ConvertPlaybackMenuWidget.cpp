#include "playwindow/ConvertPlaybackMenuWidget.h"

#include "TesselGUIToolkit/CodeConvert.h"
#include "TesselGUIToolkit/ComboBox.h"
#include "TesselGUIToolkit/IntValidator.h"
#include "TesselGUIToolkit/PushButton.h"
#include "TesselGUIToolkit/ValidateLineEdit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace TesselPlayWindow {

namespace {

const std::pair<const char*, int> kResolutions[] = {
    {"DCIF", 0},       {"CIF", 1},       {"QCIF", 2},       {"4CIF", 3},      {"CIF2", 4},    {"VGA", 16},
    {"UXGA", 17},      {"SVGA", 18},     {"HD720p", 19},    {"XVGA", 20},     {"HD900p", 21}, {"HD1080i", 27},
    {"2560*1920", 28}, {"1600*304", 29}, {"2048*1536", 30}, {"2448*2048", 31}};

const std::pair<const char*, int> kBitRates[] = {
    {"16", 1},    {"32", 2},    {"48", 3},    {"64", 4},    {"80", 5},    {"96", 6},    {"128", 7},
    {"160", 8},   {"192", 9},   {"224", 10},  {"256", 11},  {"320", 12},  {"384", 13},  {"448", 14},
    {"512", 15},  {"640", 16},  {"768", 17},  {"896", 18},  {"1024", 19}, {"1280", 20}, {"1536", 21},
    {"1792", 22}, {"2048", 23}, {"3072", 24}, {"4096", 25}, {"8192", 26}, {"16384", 27}};

// In ascending frames per second; "Full Frame" (code 0) is translated.
const std::pair<const char*, int> kFrameRates[] = {
    {"Full Frame", 0}, {"1/16", 1}, {"1/8", 2}, {"1/4", 3}, {"1/2", 4}, {"1", 5},   {"2", 6},   {"4", 7},  {"6", 8},
    {"8", 9},          {"10", 10},  {"12", 11}, {"15", 14}, {"16", 12}, {"18", 15}, {"20", 13}, {"22", 16}};

} // namespace

CConvertPlaybackMenuWidget::CConvertPlaybackMenuWidget(QWidget* parent) : TesselGUIToolkit::CWidgetMenu(parent)
{
    SetupUi();
    for (const auto& r : kResolutions)
        m_vecResolution.append({QString::fromLatin1(r.first), r.second});
    QList<TextCode> bitRates;
    for (const auto& b : kBitRates) {
        bitRates.append({QString::fromLatin1(b.first), b.second});
        m_mapBitrateText.insert(b.second, QString::fromLatin1(b.first));
    }
    QList<TextCode> frameRates;
    for (const auto& f : kFrameRates) {
        const QString text = f.second == 0 ? tr("Full Frame") : QString::fromLatin1(f.first);
        frameRates.append({text, f.second});
        m_mapFrameRateText.insert(f.second, text);
    }
    ui.m_pComboResolution->clear();
    for (const TextCode& r : m_vecResolution) {
        m_mapResolutionBitrates.insert(r, bitRates);
        m_mapResolutionFrameRates.insert(r, frameRates);
        ui.m_pComboResolution->addItem(r.first, r.second);
    }
    connect(ui.m_pComboResolution, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CConvertPlaybackMenuWidget::OnResolutionChanged);
    ui.m_pEditBitrate->hide();
    connect(ui.m_pBtnStart, &QPushButton::clicked, this, &CConvertPlaybackMenuWidget::OnStartConvertPlayback);
    OnResolutionChanged(0);
}

void CConvertPlaybackMenuWidget::SetupUi()
{
    if (objectName().isEmpty())
        setObjectName("CConvertPlaybackMenuWidgetUi");
    resize(375, 133);
    ui.gridLayout = new QGridLayout(this);
    ui.gridLayout->setObjectName("gridLayout");
    ui.m_pLaResolution = new QLabel(this);
    ui.m_pLaResolution->setObjectName("m_pLaResolution");
    ui.m_pLaResolution->setMinimumSize(130, 24);
    ui.m_pLaResolution->setMaximumSize(130, 24);
    ui.gridLayout->addWidget(ui.m_pLaResolution, 0, 0, 1, 1);
    ui.m_pComboResolution = new TesselGUIToolkit::CComboBox(this);
    ui.m_pComboResolution->setObjectName("m_pComboResolution");
    ui.m_pComboResolution->setMinimumSize(150, 24);
    ui.m_pComboResolution->setMaximumSize(16777215, 24);
    ui.gridLayout->addWidget(ui.m_pComboResolution, 0, 1, 1, 1);
    ui.m_pLaVideoBitrate = new QLabel(this);
    ui.m_pLaVideoBitrate->setObjectName("m_pLaVideoBitrate");
    ui.m_pLaVideoBitrate->setFixedSize(130, 24);
    ui.gridLayout->addWidget(ui.m_pLaVideoBitrate, 1, 0, 1, 1);
    ui.horizontalLayout = new QHBoxLayout();
    ui.horizontalLayout->setObjectName("horizontalLayout");
    ui.horizontalLayout->setSpacing(0);
    ui.m_pComboVideoBitrate = new TesselGUIToolkit::CComboBox(this);
    ui.m_pComboVideoBitrate->setObjectName("m_pComboVideoBitrate");
    ui.m_pComboVideoBitrate->setFixedSize(150, 24);
    ui.horizontalLayout->addWidget(ui.m_pComboVideoBitrate);
    ui.m_pEditBitrate = new TesselGUIToolkit::CValidateLineEdit(this);
    ui.m_pEditBitrate->setObjectName("m_pEditBitrate");
    ui.m_pEditBitrate->setText(QString());
    ui.horizontalLayout->addWidget(ui.m_pEditBitrate);
    ui.gridLayout->addLayout(ui.horizontalLayout, 1, 1, 1, 1);
    ui.m_pLaVideoBitrateUnit = new QLabel(this);
    ui.m_pLaVideoBitrateUnit->setObjectName("m_pLaVideoBitrateUnit");
    ui.m_pLaVideoBitrateUnit->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui.m_pLaVideoBitrateUnit->setText("Kbps");
    ui.gridLayout->addWidget(ui.m_pLaVideoBitrateUnit, 1, 2, 1, 1);
    ui.m_pLaFrameRate = new QLabel(this);
    ui.m_pLaFrameRate->setObjectName("m_pLaFrameRate");
    ui.m_pLaFrameRate->setFixedSize(130, 24);
    ui.gridLayout->addWidget(ui.m_pLaFrameRate, 2, 0, 1, 1);
    ui.m_pBtnStart = new TesselGUIToolkit::CPushButton(this);
    ui.m_pBtnStart->setObjectName("TesselGUIToolkit__CPushButton");
    ui.gridLayout->addWidget(ui.m_pBtnStart, 3, 1, 1, 1);
    ui.m_pComboFrameRate = new TesselGUIToolkit::CComboBox(this);
    ui.m_pComboFrameRate->setObjectName("m_pComboFrameRate");
    ui.m_pComboFrameRate->setMinimumSize(150, 24);
    ui.m_pComboFrameRate->setMaximumSize(16777215, 24);
    ui.gridLayout->addWidget(ui.m_pComboFrameRate, 2, 1, 1, 1);
    setTabOrder(ui.m_pComboResolution, ui.m_pComboVideoBitrate);
    setTabOrder(ui.m_pComboVideoBitrate, ui.m_pEditBitrate);
    setTabOrder(ui.m_pEditBitrate, ui.m_pComboFrameRate);
    RetranslateUi();
    QMetaObject::connectSlotsByName(this);
}

void CConvertPlaybackMenuWidget::RetranslateUi()
{
    const char* context = "CConvertPlaybackMenuWidgetUi";
    ui.m_pLaResolution->setText(QCoreApplication::translate(context, "Resolution:"));
    ui.m_pLaVideoBitrate->setText(QCoreApplication::translate(context, "Bitrate:"));
    ui.m_pLaFrameRate->setText(QCoreApplication::translate(context, "Frame Rate:"));
    ui.m_pBtnStart->setText(QCoreApplication::translate(context, "Convert Play"));
}

void CConvertPlaybackMenuWidget::OnResolutionChanged(int iIndex)
{
    if (iIndex < 0 || iIndex >= m_vecResolution.size())
        return;
    const TextCode& resolution = m_vecResolution.at(iIndex);
    ui.m_pComboVideoBitrate->clear();
    if (m_mapResolutionBitrates.contains(resolution))
        for (const TextCode& b : m_mapResolutionBitrates.value(resolution))
            ui.m_pComboVideoBitrate->addItem(b.first, b.second);
    ui.m_pComboFrameRate->clear();
    if (m_mapResolutionFrameRates.contains(resolution))
        for (const TextCode& f : m_mapResolutionFrameRates.value(resolution))
            ui.m_pComboFrameRate->addItem(f.first, f.second);
}

void CConvertPlaybackMenuWidget::OnStartConvertPlayback()
{
    emit SignalStartConvertPlayback(ui.m_pComboResolution->currentData(Qt::UserRole).toInt(),
                                    ui.m_pComboVideoBitrate->currentData(Qt::UserRole).toInt(),
                                    ui.m_pComboFrameRate->currentData(Qt::UserRole).toInt());
}

void CConvertPlaybackMenuWidget::SetConvertPlaybackAbility(
    const QVector<Featurebook::VideoResolutionEntryOfPlayConvert>& entries)
{
    // Signals stay blocked while the combo refills, so the lists are loaded once at the end.
    {
        const QSignalBlocker blocker(ui.m_pComboResolution);
        ui.m_pComboResolution->clear();
    }
    m_vecResolution.clear();
    m_mapResolutionBitrates.clear();
    m_mapResolutionFrameRates.clear();
    for (const Featurebook::VideoResolutionEntryOfPlayConvert& e : entries) {
        const TextCode pair(TesselGUIToolkit::ConvertToUnicode(e.strResolutionName), e.iResolution);
        m_vecResolution.append(pair);
        {
            const QSignalBlocker blocker(ui.m_pComboResolution);
            ui.m_pComboResolution->addItem(pair.first, pair.second);
        }
        if (e.bBitRateList) {
            ui.m_pEditBitrate->hide();
            ui.m_pComboVideoBitrate->show();
            QList<TextCode> bitRates;
            for (int code : e.vecBitRate)
                if (m_mapBitrateText.contains(code))
                    bitRates.append({m_mapBitrateText.value(code), code});
            m_mapResolutionBitrates.insert(pair, bitRates);
        } else {
            ui.m_pComboVideoBitrate->hide();
            ui.m_pEditBitrate->show();
            ui.m_pEditBitrate->setValidator(new TesselGUIToolkit::CIntValidator(e.iMinBitRate, e.iMaxBitRate, this));
            ui.m_pEditBitrate->setText(QString::number(e.iDefaultBitRate));
        }
        QList<TextCode> frameRates;
        for (int code : e.vecFrameRate)
            if (m_mapFrameRateText.contains(code))
                frameRates.append({m_mapFrameRateText.value(code), code});
        m_mapResolutionFrameRates.insert(pair, frameRates);
    }
    OnResolutionChanged(0);
}

} // namespace TesselPlayWindow
