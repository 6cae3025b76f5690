#include "platform/Dialogs.h"

#include "platform/Ersatzdatei.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

int MessageDlg(const QString &text, MeldungsArt art, MeldungsKnoepfe knoepfe, QWidget *parent)
{
    QMessageBox box(parent);
    box.setObjectName("MessageBox");
    box.setText(text);
    switch (art) {
    case MeldungsArt::Warnung:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle("Warnung");
        break;
    case MeldungsArt::Fehler:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(ProgrammTitel());
        break;
    case MeldungsArt::Information:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle("Informationen");
        break;
    case MeldungsArt::Bestaetigung:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle("Bestätigen");
        break;
    }
    QPushButton *ja = nullptr;
    QPushButton *nein = nullptr;
    QPushButton *ok = nullptr;
    if (knoepfe == MeldungsKnoepfe::JaNein) {
        ja = box.addButton("&Ja", QMessageBox::YesRole);
        nein = box.addButton("&Nein", QMessageBox::NoRole);
        box.setDefaultButton(ja);
        box.setEscapeButton(nein);
    } else {
        ok = box.addButton("OK", QMessageBox::AcceptRole);
        box.setDefaultButton(ok);
        box.setEscapeButton(ok);
    }
    const int code = Modal::exec(&box);
    QAbstractButton *geklickt = box.clickedButton();
    if (geklickt != nullptr && geklickt == ja)
        return mrYes;
    if (geklickt != nullptr && geklickt == nein)
        return mrNo;
    if (geklickt != nullptr && geklickt == ok)
        return mrOk;
    // Closed without a button: a handler's answer counts as given.
    if (knoepfe == MeldungsKnoepfe::JaNein)
        return code == mrYes ? mrYes : mrNo;
    return mrOk;
}

QString ProgrammTitel()
{
    // The product's name, not the binary's (Qt's application name is "krumex").
    return QStringLiteral("DOZA-Krumex");
}

void FehlerboxZeigen(const QString &text)
{
    MessageDlg(text, MeldungsArt::Fehler, MeldungsKnoepfe::Ok);
}

namespace {

QString dateinameDialog(QFileDialog &dialog, QString *gewaehlterFilter)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    if (Modal::exec(&dialog) != QDialog::Accepted)
        return {};
    const QStringList dateien = dialog.selectedFiles();
    if (dateien.isEmpty())
        return {};
    if (gewaehlterFilter != nullptr)
        *gewaehlterFilter = dialog.selectedNameFilter();
    return dateien.first();
}

} // namespace

QString DateinameOeffnen(QWidget *parent, const QString &titel, const QString &verzeichnis,
                         const QString &filter, QString *gewaehlterFilter)
{
    QFileDialog dialog(parent, titel, verzeichnis, filter);
    dialog.setObjectName("OpenDialog");
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return dateinameDialog(dialog, gewaehlterFilter);
}

QString DateinameSpeichern(QWidget *parent, const QString &titel, const QString &verzeichnis,
                           const QString &filter, const QString &standardEndung, QString *gewaehlterFilter)
{
    QFileDialog dialog(parent, titel, verzeichnis, filter);
    dialog.setObjectName("SaveDialog");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!standardEndung.isEmpty())
        dialog.setDefaultSuffix(standardEndung);
    return dateinameDialog(dialog, gewaehlterFilter);
}

bool ErsetzenBestaetigt(QWidget *parent, const QString &datei)
{
    // A name that cannot be replaced is refused before the question, not after Yes.
    if (!ExportzielPruefen(datei))
        return true;
    const QString frage =
        QString("%1 existiert bereits.\nSoll sie ersetzt werden?").arg(QDir::toNativeSeparators(datei));
    return MessageDlg(frage, MeldungsArt::Bestaetigung, MeldungsKnoepfe::JaNein, parent) == mrYes;
}

QString DateinameSpeichernUeberschreibenFragen(QWidget *parent, const QString &titel,
                                               const QString &verzeichnis, const QString &filter,
                                               const QString &standardEndung)
{
    QString ordner = verzeichnis;
    for (;;) {
        const QString datei = DateinameSpeichern(parent, titel, ordner, filter, standardEndung);
        if (datei.isEmpty() || ErsetzenBestaetigt(parent, datei))
            return datei;
        ordner = datei;
    }
}
