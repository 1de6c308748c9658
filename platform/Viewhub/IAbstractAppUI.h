#pragma once

#include <QPixmap>
#include <QString>
#include <string>

class QWidget;

namespace orvane {

class IAbstractWidget;

// The host's view of a module's user interface. Slot order is binding: the host calls by slot.
class IAbstractAppUI {
public:
    virtual ~IAbstractAppUI() {}
    virtual IAbstractWidget* GetMainWidget() = 0;
    virtual int ReservedSlot2(void* arg) = 0;
    virtual QString GetName() = 0;
    virtual QPixmap GetIcon() = 0;
    virtual void ReservedSlot5() = 0;
    virtual void ReservedSlot6() = 0;
};

class IAbstractAppAccessControlUI : public IAbstractAppUI {
public:
    // The guide steps are pages the host's guide window embeds, not dialogs.
    virtual QWidget* GetAddPersonGuide() = 0;
    virtual QWidget* GetAccessGroupGuide() = 0;
    virtual bool QueryGuide(int kind) = 0;
    virtual bool ReservedSlot10(void* arg) = 0;
    virtual void GuideAction(int kind) = 0;
    virtual void DestroyGuides() = 0;
};

// Page switching and string commands of an embedded module.
class IEmbedWidget {
public:
    virtual ~IEmbedWidget() {}
    virtual int SuspendCurrentPage() = 0;
    virtual int ResumeCurrentPage() = 0;
    virtual int SetCurrentTab(const int& index) = 0;
    virtual int Command(const std::string& key, std::string& out) = 0;
};

} // namespace orvane
