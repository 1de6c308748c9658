#pragma once

#include <QLabel>
#include <QString>

#include <initializer_list>

class QFrame;
class QVBoxLayout;
class QWidget;

namespace Doorward {

// The picture of a guide step: a click toggles between the small and the large picture.
class CGuideLabel : public QLabel {
    Q_OBJECT

public:
    explicit CGuideLabel(QWidget* parent = nullptr) : QLabel(parent) {}

signals:
    void SignalLabelClicked(bool large);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_bLarge = false;
};

// The left column that every guide page of the module shows beside its form: the module's icon
// and name over the arrow to the picture, the step's picture, and the hint that a click enlarges
// it. The pictures are the step's own, chosen by the client language each time they are shown.
class CGuideColumn {
public:
    // The object names of the column's widgets on this page.
    struct Names {
        const char* logo;
        const char* picture;
        const char* tipIcon;
        const char* tipText;
    };

    // The step's picture files: client language 1 takes the first two, every other language the
    // English ones.
    struct Pictures {
        const char* small;
        const char* large;
        const char* smallEnglish;
        const char* largeEnglish;
    };

    CGuideColumn(QWidget* page, const Pictures& pictures, const Names& names, const QString& caption,
                 const QString& hint);

    QVBoxLayout* Layout() const { return m_pLayout; }
    CGuideLabel* Picture() const { return m_pPicture; }

    // The large picture over the whole page, with the column's frame and hint and the page's
    // form (the widgets given) hidden; or the small picture with all of them shown again.
    void ShowPicture(bool large, std::initializer_list<QWidget*> form);

    // The resource path of the small or the large picture for the host's client language.
    static QString PicturePath(const Pictures& pictures, bool large);

    static constexpr int kSmallWidth = 300;
    static constexpr int kSmallHeight = 215;
    static constexpr int kLargeWidth = 1502;
    static constexpr int kLargeHeight = 601;

private:
    Pictures m_pictures;
    QVBoxLayout* m_pLayout = nullptr;
    QFrame* m_pFrame = nullptr;
    CGuideLabel* m_pPicture = nullptr;
    QLabel* m_pTipIcon = nullptr;
    QLabel* m_pTipText = nullptr;
};

} // namespace Doorward
