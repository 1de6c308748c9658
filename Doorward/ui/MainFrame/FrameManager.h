#pragma once

#include "ui/MainFrame/BaseFrame.h"

#include "TesselGUIToolkit/UiSingleton.h"

#include <QPointer>
#include <QVector>

#include <functional>
#include <vector>

class QWidget;

namespace Doorward {

// The registry of the top-level pages: creates them in their fixed order, finds them by frame
// name, hands them to the main frame and deletes them. GUI thread only.
class CFrameManager : public TesselGUIToolkit::CUiSingleton<CFrameManager> {
public:
    // Creates one page with a null parent; may yield null.
    using FrameFactory = std::function<CBaseFrame*()>;

    CFrameManager();
    ~CFrameManager() override;

    void CreateFrames(QWidget* mainFrame);
    bool AddFrame(CBaseFrame* frame);
    bool IsFrameRegistered(const QString& name) const;
    CBaseFrame* FindFrame(const QString& name) const;
    void GetFrames(QVector<CBaseFrame*>* frames) const;
    void DestroyFrames();
    void SwitchToFrame(const QString& name);

    // The pages in their creation order. A page joins this list at its place once its
    // subsystem exists.
    static std::vector<FrameFactory> DefaultFactories();
    // Tests put their own pages in place of the module's (an empty list restores them).
    static void SetFactoriesForTesting(std::vector<FrameFactory> factories);

private:
    QVector<CBaseFrame*> m_vecFrames;
    QPointer<QWidget> m_pMainFrame;
};

} // namespace Doorward
