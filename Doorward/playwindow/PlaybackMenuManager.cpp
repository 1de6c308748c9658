#include "playwindow/PlaybackMenuManager.h"

#include "playwindow/ConvertPlaybackMenuWidget.h"
#include "playwindow/PlaybackAbility.h"
#include "playwindow/PrecisePositionMenuWidget.h"

#include "TesselGUIToolkit/Action.h"

#include <QCursor>

namespace TesselPlayWindow {

namespace {

constexpr int kCodeKey = 256; // Qt::UserRole

#define TOOLBAR ":/Orvane/Toolbar/Images/Public/Control/Toolbar/"
const char* const kIconRecord = TOOLBAR "Record.png";
const char* const kIconRecording = TOOLBAR "Recording.png";
const char* const kIconSoundClosed = ":/TesselGUIToolkit/Volume/Images/Volume/CloseSound.png";
const char* const kIconSoundOpen = ":/TesselGUIToolkit/Volume/Images/Volume/OpenSound.png";
const char* const kIconEagleExpand = ":/Orvane/Icon/Images/Public/Icon/EagleExpand.png";
const char* const kIconEagle = ":/Orvane/Icon/Images/Public/Icon/Eagle.png";

} // namespace

void CBasePlayWndMenu::AddSeparatorIfNeeded()
{
    const QList<QAction*> list = actions();
    if (!list.isEmpty() && !list.last()->isSeparator())
        addSeparator();
}

void CBasePlayWndMenu::PopupMenu(const QPoint& globalPos)
{
    exec(globalPos);
}

CPlaybackMenuManager::CPlaybackMenuManager(QWidget* parent) : CBasePlayWndMenu(parent)
{
    qRegisterMetaType<PlaybackMenuParam>("TesselPlayWindow::PlaybackMenuParam");
    connect(this, &QMenu::triggered, this, &CPlaybackMenuManager::OnActionTriggered);
}

TesselGUIToolkit::CAction* CPlaybackMenuManager::NewAction(int code, const QString& text, const QString& icon,
                                                           QObject* parent)
{
    auto* action = new TesselGUIToolkit::CAction(text, parent);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    action->setEnabled(false);
    action->InsertPairData(kCodeKey, code);
    return action;
}

void CPlaybackMenuManager::InitMenu(QList<PlaybackMenuType> types)
{
    auto has = [&types](int code) { return types.contains(static_cast<PlaybackMenuType>(code)); };
    auto add = [this, &has](int code, const char* text, const char* icon) -> TesselGUIToolkit::CAction* {
        if (!has(code))
            return nullptr;
        TesselGUIToolkit::CAction* action = NewAction(code, text ? tr(text) : QString(), icon, this);
        addAction(action);
        return action;
    };
    add(1, "Reverse Play", TOOLBAR "ReversePlaySmall.png");
    add(2, "Sequence Play", TOOLBAR "PlaySmall.png");
    if (QAction* pause = add(3, "Pause", TOOLBAR "PauseSmall.png"))
        pause->setVisible(false);
    add(4, "Stop", TOOLBAR "StopSmall.png");
    add(5, "Fast", TOOLBAR "PlayFast.png");
    add(6, "Slow", TOOLBAR "PlaySlow.png");
    add(8, "Play Single Frame", TOOLBAR "ForwardPlay.png");
    add(7, "Reverse Single Frame", TOOLBAR "ReverseFrame.png");
    if (QAction* zoom = add(9, nullptr, nullptr)) {
        SetDigitalZoomState(false);
        zoom->setIcon(QIcon(TOOLBAR "EZoom.png"));
    }
    if (QAction* temperature =
            add(15, "Enable Temperature Display", ":/Orvane/MainView/Images/MainView/temperature.png")) {
        temperature->setEnabled(true);
        if (QAction* found = FindAction(15)) {
            found->setText(tr("Enable Temperature Display"));
            found->setToolTip(found->text());
        }
    }
    AddSeparatorIfNeeded();
    if (QAction* tag = add(10, "Tag Control", TOOLBAR "ShowTagToolBar.png")) {
        auto* sub = new TesselGUIToolkit::CMenu(this);
        sub->addAction(NewAction(11, tr("Quick Add Tag"), TOOLBAR "QuickAddTag.png", this));
        sub->addAction(NewAction(12, tr("Custom Add Tag"), TOOLBAR "CustomAddTag.png", this));
        sub->addAction(NewAction(13, tr("Edit Tag"), TOOLBAR "See.png", this));
        tag->setMenu(sub);
    }
    AddSeparatorIfNeeded();
    if (QAction* convert = add(14, "Convert Play", TOOLBAR "ConvertPlay.png")) {
        m_pConvertPlaybackMenu = new CConvertPlaybackMenuWidget(this);
        convert->setMenu(m_pConvertPlaybackMenu);
        connect(m_pConvertPlaybackMenu, &CConvertPlaybackMenuWidget::SignalStartConvertPlayback, this,
                &CPlaybackMenuManager::OnStartConvertPlayback);
    }
    AddSeparatorIfNeeded();
    if (QAction* precise = add(16, "Precise Position", TOOLBAR "PrecisePosition.png")) {
        auto* widget = new CPrecisePositionMenuWidget(this);
        precise->setMenu(widget);
        connect(widget, &CPrecisePositionMenuWidget::SignalDateChanged, this, &CPlaybackMenuManager::OnPrecisePosition);
    }
    add(17, "Snapshot", TOOLBAR "SnapshotSmall.png");
    if (QAction* other = add(18, "Other Snapshot", TOOLBAR "SnapshotCustom.png")) {
        auto* sub = new TesselGUIToolkit::CMenu(this);
        sub->addAction(NewAction(19, tr("Print Snapshot"), QString(), this));
        sub->addAction(NewAction(20, tr("Email Snapshot"), QString(), this));
        sub->addAction(NewAction(21, tr("Custom Snapshot"), QString(), this));
        other->setMenu(sub);
    }
    if (add(22, nullptr, nullptr))
        SetRecordState(false);
    add(23, "Download", TOOLBAR "Download.png");
    if (add(24, nullptr, nullptr))
        SetSoundState(false);
    add(25, "Switch Channel", TOOLBAR "SwitchChannel.png");
    AddSeparatorIfNeeded();
    add(26, "FishEye Expansion", ":/Orvane/Icon/Images/Public/Icon/FishEyeExpansion.png");
    AddSeparatorIfNeeded();
    add(27, "Panoramic View", kIconEagleExpand);
    AddSeparatorIfNeeded();
    if (QAction* preview = add(28, "Preview", TOOLBAR "Switch.png"))
        preview->setEnabled(true);
}

QAction* CPlaybackMenuManager::FindIn(const QMenu* menu, int code)
{
    for (QAction* action : menu->actions()) {
        auto* coded = dynamic_cast<TesselGUIToolkit::CAction*>(action);
        if (!coded)
            continue;
        const QVariant value = coded->GetPairData(kCodeKey);
        if (value.isValid() && value.toUInt() == static_cast<unsigned>(code))
            return action;
        if (action->menu())
            if (QAction* found = FindIn(action->menu(), code))
                return found;
    }
    return nullptr;
}

QAction* CPlaybackMenuManager::FindAction(int code) const
{
    return FindIn(this, code);
}

void CPlaybackMenuManager::SetActionEnabled(int code, bool enabled)
{
    if (QAction* a = FindAction(code))
        a->setEnabled(enabled);
}

void CPlaybackMenuManager::SetActionVisible(int code, bool visible)
{
    if (QAction* a = FindAction(code))
        a->setVisible(visible);
}

bool CPlaybackMenuManager::IsActionEnabled(int code) const
{
    const QAction* a = FindAction(code);
    return a && a->isEnabled();
}

bool CPlaybackMenuManager::IsActionVisible(int code) const
{
    const QAction* a = FindAction(code);
    return a && a->isVisible();
}

void CPlaybackMenuManager::SetAllActionsVisible(bool visible)
{
    for (QAction* action : actions()) {
        auto* coded = dynamic_cast<TesselGUIToolkit::CAction*>(action);
        if (coded && coded->GetPairData(kCodeKey).isValid())
            action->setVisible(visible);
    }
}

void CPlaybackMenuManager::SetDigitalZoomState(bool on)
{
    if (QAction* a = FindAction(9)) {
        a->setText(on ? tr("Close Digital Zoom") : tr("Open Digital Zoom"));
        a->setToolTip(a->text());
    }
}

void CPlaybackMenuManager::SetTemperatureState(bool on)
{
    if (QAction* a = FindAction(15)) {
        a->setText(on ? tr("Disable Temperature Display") : tr("Enable Temperature Display"));
        a->setToolTip(a->text());
    }
}

void CPlaybackMenuManager::SetRecordState(bool on)
{
    if (QAction* a = FindAction(22)) {
        a->setText(on ? tr("Stop Recording") : tr("Start Recording"));
        a->setIcon(QIcon(on ? kIconRecording : kIconRecord));
        a->setToolTip(a->text());
    }
}

void CPlaybackMenuManager::SetSoundState(bool on)
{
    if (QAction* a = FindAction(24)) {
        a->setText(on ? tr("Close Sound") : tr("Open Sound"));
        a->setIcon(QIcon(on ? kIconSoundOpen : kIconSoundClosed));
        a->setToolTip(a->text());
    }
}

void CPlaybackMenuManager::SetPanoramicViewState(bool on)
{
    if (QAction* a = FindAction(27)) {
        a->setText(on ? tr("Original View") : tr("Panoramic View"));
        a->setIcon(QIcon(on ? kIconEagle : kIconEagleExpand));
    }
}

void CPlaybackMenuManager::SetConvertAbility(const CPlaybackAbility& ability)
{
    if (m_pConvertPlaybackMenu && ability.IsSupportConvertPlay())
        m_pConvertPlaybackMenu->SetConvertPlaybackAbility(ability.GetPlaybackAbilityParam().vecPlayConvertEntry);
}

void CPlaybackMenuManager::SetExtraAction(QAction* action)
{
    if (m_pExtraAction)
        removeAction(m_pExtraAction);
    m_pExtraAction = action;
    AddSeparatorIfNeeded();
    if (action)
        addAction(action);
}

void CPlaybackMenuManager::OnPopupMenu()
{
    PopupMenu(QCursor::pos());
}

void CPlaybackMenuManager::OnActionTriggered(QAction* pAct)
{
    auto* coded = dynamic_cast<TesselGUIToolkit::CAction*>(pAct);
    if (!coded)
        return;
    const QVariant value = coded->GetPairData(kCodeKey);
    if (!value.isValid())
        return;
    PlaybackMenuParam param;
    param.iMenuType = static_cast<int>(value.toUInt());
    emit SignalPlaybackMenuTriggered(param);
}

void CPlaybackMenuManager::OnPrecisePosition(QDateTime dtPrecisePosition)
{
    PlaybackMenuParam param;
    param.iMenuType = 16;
    param.dtPrecisePosition = dtPrecisePosition;
    emit SignalPlaybackMenuTriggered(param);
}

void CPlaybackMenuManager::OnStartConvertPlayback(int iResolution, int iBitRate, int iFrameRate)
{
    hide();
    PlaybackMenuParam param;
    param.iMenuType = 14;
    param.iResolution = iResolution;
    param.iBitRate = iBitRate;
    param.iFrameRate = iFrameRate;
    emit SignalPlaybackMenuTriggered(param);
}

} // namespace TesselPlayWindow
