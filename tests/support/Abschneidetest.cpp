/*
 * Produces one line for every widget text in a window that does not fit the room it is given, and
 * for every framed field that is not shown whole. AbgeschnitteneTexte collects the root and all
 * its descendants, keeps the visible ones that belong to the root's window and are not fully
 * clipped, and hands each to Pruefer::besuche. besuche picks a measuring routine by widget type.
 * Each routine works out the size the text needs with the widget's font and the room the style
 * gives it, then calls pruefe or melde. Findings build up in Pruefer::befunde, the only shared
 * state, in the order the widgets are visited.
 */
#include "support/Abschneidetest.h"

#include <QAbstractItemModel>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace {

// The part of the widget that its parents leave visible, in its own coordinates.
QRect sichtbarerTeil(const QWidget *w)
{
    QRect r = w->rect();
    QPoint versatz(0, 0);
    // Walks up to the window; versatz is w's offset inside the current parent, so each parent's
    // rect is moved into w's coordinates before intersecting. Example: w at x 10 and 60 wide in a
    // parent 50 wide gives the parent rect x -10 width 50, leaving r 40 wide.
    for (const QWidget *p = w; !p->isWindow() && p->parentWidget() != nullptr; p = p->parentWidget()) {
        versatz += p->pos();
        r &= p->parentWidget()->rect().translated(-versatz);
    }
    return r;
}

QString name(const QWidget *w)
{
    QString n = w->objectName();
    // When w has no name, this uses the nearest named ancestor plus w's class; with no named
    // ancestor it uses the class alone.
    for (const QWidget *p = w->parentWidget(); n.isEmpty() && p != nullptr; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            n = p->objectName() + "/" + w->metaObject()->className();
    return n.isEmpty() ? QString(w->metaObject()->className()) : n;
}

// The width Qt lays the text out in (fractional advances), rounded up.
int textBreite(const QFont &schrift, const QString &text)
{
    // Example: an advance of 12.3 pixels counts as 13, so a text is never rated narrower than Qt
    // draws it.
    return int(std::ceil(QFontMetricsF(schrift).horizontalAdvance(text)));
}

// Fields that draw a frame round their contents: line edits, spin and combo
// boxes, and framed scroll areas (table views, lists). Parts of a scroll
// area (its viewport, the editors in it) are not fields of their own.
bool hatRahmen(const QWidget *w)
{
    // Any widget inside a scroll area returns false here, before the type tests, so editors and
    // viewports are not fields of their own.
    for (const QWidget *p = w->parentWidget(); p != nullptr && !p->isWindow(); p = p->parentWidget())
        if (qobject_cast<const QAbstractScrollArea *>(p) != nullptr)
            return false;
    if (w->parentWidget() == nullptr || w->isWindow())
        return false;
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->hasFrame() && qobject_cast<const QAbstractSpinBox *>(w->parentWidget()) == nullptr
               && qobject_cast<const QComboBox *>(w->parentWidget()) == nullptr;
    if (auto *s = qobject_cast<const QAbstractSpinBox *>(w))
        return s->hasFrame();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->hasFrame();
    if (auto *f = qobject_cast<const QAbstractScrollArea *>(w))
        return f->frameShape() != QFrame::NoFrame;
    return false;
}

struct Pruefer
{
    // One human-readable line per finding, appended by melde and rahmen.
    QStringList befunde;

    void melde(const QWidget *w, const QString &was, const QString &text, const QSize &noetig, const QSize &platz)
    {
        befunde << QString("%1 %2 '%3': needs %4 x %5, has %6 x %7")
                       .arg(name(w), was, text)
                       .arg(noetig.width())
                       .arg(noetig.height())
                       .arg(platz.width())
                       .arg(platz.height());
    }

    void pruefe(const QWidget *w, const QString &was, const QString &text, const QSize &noetig, QRect platz)
    {
        // The room shrinks to what the parents leave visible, so a text cut off by a parent's edge
        // is reported even when its own widget is wide enough.
        platz &= sichtbarerTeil(w);
        if (noetig.width() > platz.width() || noetig.height() > platz.height())
            melde(w, was, text, noetig, platz.size());
    }

    void label(const QLabel *l)
    {
        const QString text = l->text();
        // Labels that show a pixmap are skipped, even if they also hold text.
        if (text.isEmpty() || !l->pixmap().isNull())
            return;
        QRect platz = l->contentsRect();
        const int rand = l->margin();
        // Margin comes off every side, and the indent only on the aligned side. Example: a 100 x
        // 20 contents rect with margin 2 leaves 96 x 16.
        platz.adjust(rand, rand, -rand, -rand);
        if (l->indent() > 0)
            platz.adjust(l->alignment() & Qt::AlignLeft ? l->indent() : 0, 0,
                         l->alignment() & Qt::AlignRight ? -l->indent() : 0, 0);
        QSize noetig;
        // Rich text, whether declared or guessed by AutoText, is laid out by a QTextDocument with
        // the label's font and no document margin.
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument dokument;
            dokument.setDefaultFont(l->font());
            dokument.setDocumentMargin(0);
            dokument.setHtml(text);
            if (l->wordWrap())
                dokument.setTextWidth(platz.width());
            // With word wrap the needed width is set to 0, so only the wrapped height can fail to
            // fit.
            noetig = QSize(l->wordWrap() ? 0 : int(dokument.idealWidth()), int(dokument.size().height()));
        } else {
            const int flags = Qt::TextShowMnemonic | (l->wordWrap() ? Qt::TextWordWrap : 0);
            // Without wrap, the 10000-wide box keeps plain text on its own lines, so its natural
            // width is measured; with wrap, the box has the room's width and only the height can
            // overflow.
            noetig = l->fontMetrics().boundingRect(QRect(0, 0, l->wordWrap() ? platz.width() : 10000, 10000), flags,
                                                   text).size();
        }
        pruefe(l, "label", text.left(40), noetig, platz);
    }

    void knopf(const QPushButton *b)
    {
        if (b->text().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        if (b->autoDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        if (b->isDefault())
            opt.features |= QStyleOptionButton::DefaultButton;
        // The room is the style's contents rect, computed with an option filled the way the button
        // fills it for painting, default features included.
        const QRect platz = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        QSize noetig = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        // The larger of the integer mnemonic-aware size and the fractional width of the text
        // without '&' is taken, so rounding cannot hide a clipped text.
        noetig.setWidth(std::max(noetig.width(), textBreite(b->font(), QString(b->text()).remove('&'))));
        if (!b->icon().isNull())
            noetig.rwidth() += b->iconSize().width() + 4;
        pruefe(b, "button", b->text(), noetig, platz);
    }

    void auswahl(const QAbstractButton *b, QStyle::SubElement element)
    {
        if (b->text().isEmpty())
            return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        // element selects the radio button or check box contents rect, which already leaves out
        // the indicator.
        const QRect platz = b->style()->subElementRect(element, &opt, b);
        const QSize noetig = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        pruefe(b, "item", b->text(), noetig, platz);
    }

    void gruppe(const QGroupBox *g)
    {
        if (g->title().isEmpty())
            return;
        QStyleOptionGroupBox opt;
        opt.initFrom(g);
        opt.text = g->title();
        opt.lineWidth = 1;
        opt.midLineWidth = 0;
        opt.textAlignment = g->alignment();
        opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        if (g->isFlat())
            opt.features |= QStyleOptionFrame::Flat;
        QRect titel = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
        // The style's title rect is clipped to the group box itself before it is compared.
        titel &= g->rect();
        const QSize noetig = g->fontMetrics().size(Qt::TextShowMnemonic, g->title());
        pruefe(g, "group title", g->title(), noetig, titel);
    }

    void zeile(const QLineEdit *e)
    {
        // Blanks at the end (fixed-width texts of a table) are not seen.
        QString text = e->displayText();
        while (text.endsWith(' '))
            text.chop(1);
        if (text.isEmpty())
            return;
        QStyleOptionFrame opt;
        opt.initFrom(e);
        // The frame width enters the option only when the edit has a frame, and it changes the
        // contents rect the style returns.
        opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        QRect platz = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        platz = platz.marginsRemoved(e->textMargins());
        platz.adjust(2, 1, -2, -1); // the edit's own margins around its text
        // The width is measured with fractional advances; the height is the font's integer height.
        const QSize noetig(textBreite(e->font(), text), e->fontMetrics().height());
        pruefe(e, "edit", text, noetig, platz);
    }

    void tabelle(const QTableView *t)
    {
        const QAbstractItemModel *modell = t->model();
        if (modell == nullptr)
            return;
        const QHeaderView *kopf = t->horizontalHeader();
        const int sichtbarBreit = t->viewport()->width();
        const int kopfRand = kopf->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, kopf);
        // Qt's own delegate keeps a margin each side of a cell's text.
        const QAbstractItemDelegate *delegat = t->itemDelegate();
        // Any delegate other than a plain QStyledItemDelegate, subclasses included, marks a view
        // that draws its own cells.
        const bool eigeneZellen = typeid(*delegat) != typeid(QStyledItemDelegate);
        // zellRand is the focus frame margin plus one pixel on each side of the cell text.
        const int zellRand = t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1;
        // In a sheet, a column cut by the view's edge while the view scrolls
        // sideways is merely scrolled out of sight.
        const bool rollt = eigeneZellen && t->horizontalScrollBar()->maximum() > 0;
        // At most 40 columns and 300 rows are looked at.
        const int spalten = std::min(modell->columnCount(), 40);
        const int zeilen = std::min(modell->rowCount(), 300);
        for (int s = 0; s < spalten; ++s) {
            if (t->isColumnHidden(s) || kopf->sectionSize(s) <= 0)
                continue;
            const int links = kopf->sectionViewportPosition(s);
            // breite is the part of the column that lies inside the viewport. Example: a 100-pixel
            // column at x 350 in a 400-wide viewport gives 50. A sideways-scrolling sheet skips
            // that column; any other view measures against 50.
            const int breite = std::min(kopf->sectionSize(s), sichtbarBreit - links);
            // Columns that start left of the viewport are skipped.
            if (links < 0 || breite <= 0 || (rollt && breite < kopf->sectionSize(s)))
                continue;
            if (!kopf->isHidden()) {
                const QString titel = modell->headerData(s, Qt::Horizontal).toString();
                // A heading needs its title's width plus the header margin on both sides.
                const QSize noetig(textBreite(kopf->font(), titel) + 2 * kopfRand,
                                   kopf->fontMetrics().height());
                if (noetig.width() > breite || noetig.height() > kopf->height())
                    melde(t, QString("heading %1").arg(s), titel, noetig, QSize(breite, kopf->height()));
            }
            // A view that draws its cells itself (the sheet) sizes its columns by its own rule.
            for (int z = 0; z < (eigeneZellen ? 0 : zeilen); ++z) {
                if (t->isRowHidden(z))
                    continue;
                QString text = modell->data(modell->index(z, s)).toString();
                while (text.endsWith(' '))
                    text.chop(1);
                // Empty and multi-line cell texts are not measured.
                if (text.isEmpty() || text.contains('\n'))
                    continue;
                // Only widths are compared for cells, so the heights are passed as 0.
                const int noetig = textBreite(t->font(), text) + 2 * zellRand;
                if (noetig > breite)
                    melde(t, QString("cell %1,%2").arg(z).arg(s), text, QSize(noetig, 0), QSize(breite, 0));
            }
        }
    }

    // A field's frame shows whole: no part of the field lies outside its
    // parents, and nothing drawn after it covers any of it.
    void rahmen(const QWidget *w)
    {
        const QRect sichtbar = sichtbarerTeil(w);
        // The report gives the visible part's size and position in the field's own coordinates.
        if (sichtbar != w->rect())
            befunde << QString("%1 frame: %2 x %3 at %4,%5 of %6 x %7 inside its parents")
                           .arg(name(w))
                           .arg(sichtbar.width())
                           .arg(sichtbar.height())
                           .arg(sichtbar.x())
                           .arg(sichtbar.y())
                           .arg(w->width())
                           .arg(w->height());
        // Siblings of the field and of each of its parents: all are drawn
        // over the field when they come later in the stacking order.
        for (const QWidget *ebene = w; !ebene->isWindow() && ebene->parentWidget() != nullptr;
             ebene = ebene->parentWidget()) {
            const QWidget *eltern = ebene->parentWidget();
            // feld is the whole field in the coordinates of eltern, the same system as the
            // siblings' geometry.
            const QRect feld(w->mapTo(eltern, QPoint(0, 0)), w->size());
            const QObjectList &geschwister = eltern->children();
            // Only the children listed after ebene are tested, which are the ones the existing
            // comment treats as drawn over the field.
            for (qsizetype i = geschwister.indexOf(ebene) + 1; i < geschwister.size(); ++i) {
                auto *n = qobject_cast<const QWidget *>(geschwister.at(i));
                // Child windows and hidden siblings are not counted as covering.
                if (n == nullptr || n->isWindow() || !n->isVisible())
                    continue;
                const QRect ueber = n->geometry() & feld;
                // The overlap's position is given relative to the field's top-left corner.
                if (!ueber.isEmpty())
                    befunde << QString("%1 frame: covered by %2 over %3 x %4 at %5,%6")
                                   .arg(name(w), name(n))
                                   .arg(ueber.width())
                                   .arg(ueber.height())
                                   .arg(ueber.x() - feld.x())
                                   .arg(ueber.y() - feld.y());
            }
        }
    }

    void besuche(const QWidget *w)
    {
        // The frame check runs whatever the type, in addition to any text check below.
        if (hatRahmen(w))
            rahmen(w);
        if (auto *l = qobject_cast<const QLabel *>(w))
            label(l);
        else if (auto *b = qobject_cast<const QPushButton *>(w))
            knopf(b);
        else if (auto *r = qobject_cast<const QRadioButton *>(w))
            auswahl(r, QStyle::SE_RadioButtonContents);
        else if (auto *c = qobject_cast<const QCheckBox *>(w))
            auswahl(c, QStyle::SE_CheckBoxContents);
        else if (auto *e = qobject_cast<const QLineEdit *>(w))
            zeile(e);
        else if (auto *t = qobject_cast<const QTableView *>(w))
            tabelle(t);
        // This check stands outside the else-if chain.
        if (auto *g = qobject_cast<const QGroupBox *>(w))
            gruppe(g);
    }
};

} // namespace

QStringList AbgeschnitteneTexte(const QWidget *wurzel)
{
    Pruefer pruefer;
    // findChildren returns only descendants, so the root is added first.
    QList<const QWidget *> widgets{wurzel};
    for (const QWidget *w : wurzel->findChildren<const QWidget *>())
        widgets << w;
    for (const QWidget *w : widgets)
        if (w->isVisible() && w->window() == wurzel->window() && !sichtbarerTeil(w).isEmpty())
            pruefer.besuche(w);
    return pruefer.befunde;
}
