#include "platform/Steuerelement.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QPalette>
#include <QScreen>
#include <QWidget>

namespace {

const char *const kWeitergeben = "krumexSperreWeitergeben";
const char *const kGeliehen = "krumexFarbenGeliehen";

// A plain container: its disabled state blocks input without greying its controls.
bool istBehaelter(const QWidget *w)
{
    if (w->property(kWeitergeben).toBool())
        return false;
    const QMetaObject *klasse = w->metaObject();
    return klasse == &QWidget::staticMetaObject || klasse == &QFrame::staticMetaObject ||
           klasse == &QGroupBox::staticMetaObject;
}

// The control is disabled only because a plain container around it is.
bool nurDurchBehaelterGesperrt(const QWidget *w)
{
    if (w->isEnabled() || w->testAttribute(Qt::WA_ForceDisabled))
        return false;
    for (const QWidget *a = w->parentWidget(); a != nullptr; a = a->parentWidget()) {
        if (a->testAttribute(Qt::WA_ForceDisabled))
            return istBehaelter(a);
        if (a->isWindow())
            break;
    }
    return false;
}

} // namespace

QColor clWindow()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor Farbe(const QWidget *steuerelement)
{
    return steuerelement->palette().color(QPalette::Active, QPalette::Base);
}

void FarbeSetzen(QWidget *steuerelement, const QColor &farbe)
{
    QPalette palette = steuerelement->palette();
    palette.setColor(QPalette::Base, farbe);
    steuerelement->setPalette(palette);
}

bool EigenesEnabled(const QWidget *steuerelement)
{
    return !steuerelement->testAttribute(Qt::WA_ForceDisabled);
}

bool TabStop(const QWidget *steuerelement)
{
    return (steuerelement->focusPolicy() & Qt::TabFocus) != 0;
}

void TabStopSetzen(QWidget *steuerelement, bool tabStop)
{
    int politik = steuerelement->focusPolicy();
    if (tabStop)
        politik |= Qt::TabFocus;
    else
        politik &= ~Qt::TabFocus;
    steuerelement->setFocusPolicy(static_cast<Qt::FocusPolicy>(politik));
}

void SperreWeitergeben(QWidget *behaelter)
{
    behaelter->setProperty(kWeitergeben, true);
}

void SperrFarbenAnpassen(QWidget *steuerelement)
{
    const bool leihen = nurDurchBehaelterGesperrt(steuerelement);
    const bool geliehen = steuerelement->property(kGeliehen).toBool();
    if (leihen == geliehen && !leihen)
        return;
    QPalette palette = steuerelement->palette();
    const QPalette standard = QApplication::palette(steuerelement);
    bool geaendert = false;
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto rolle = static_cast<QPalette::ColorRole>(r);
        const QColor aktiv = palette.color(QPalette::Active, rolle);
        QColor gesperrt = aktiv; // lent: the control's own colours
        if (!leihen) {
            // Back to the disabled look; a colour the control was given for
            // every state (its own colour) stays.
            gesperrt = standard.color(QPalette::Active, rolle) == aktiv ? standard.color(QPalette::Disabled, rolle)
                                                                          : aktiv;
        }
        if (palette.color(QPalette::Disabled, rolle) != gesperrt) {
            palette.setColor(QPalette::Disabled, rolle, gesperrt);
            geaendert = true;
        }
    }
    if (geaendert)
        steuerelement->setPalette(palette);
    steuerelement->setProperty(kGeliehen, leihen ? QVariant(true) : QVariant());
}

void BildschirmMitte(QWidget *fenster)
{
    QScreen *bildschirm = fenster->screen() != nullptr ? fenster->screen() : QGuiApplication::primaryScreen();
    if (bildschirm == nullptr)
        return;
    const QRect flaeche = bildschirm->availableGeometry();
    // The frame's size once the window is shown; before that the client area's.
    const QSize groesse = fenster->isVisible() ? fenster->frameGeometry().size() : fenster->size();
    QPoint ecke = flaeche.center() - QPoint(groesse.width() / 2, groesse.height() / 2) + QPoint(1, 1);
    ecke.setX(qMax(ecke.x(), flaeche.left()));
    ecke.setY(qMax(ecke.y(), flaeche.top()));
    fenster->move(ecke);
}
