/*
 * Reads a reference CSV into rows of cells with a single pass of a small quote-aware state
 * machine. Each cell records whether it was quoted, and every text is passed through DatenbankText
 * at the end.
 */
#include "support/AccessReferenz.h"

#include "platform/Datenbanktext.h"

#include <QFile>

QList<QList<ReferenzZelle>> ReferenzCsvLesen(const QString &pfad)
{
    QFile f(pfad);
    // A file that cannot be opened yields an empty list.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString s = QString::fromUtf8(f.readAll());
    QList<QList<ReferenzZelle>> zeilen;
    QList<ReferenzZelle> zeile;
    ReferenzZelle zelle;
    bool inQuote = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (inQuote) {
            // Inside quotes, a doubled quote stands for one literal quote; commas and newlines
            // stay part of the text.
            if (c == '"' && i + 1 < s.size() && s.at(i + 1) == '"') {
                zelle.text += '"';
                ++i;
            } else if (c == '"') {
                inQuote = false;
            } else {
                zelle.text += c;
            }
        } else if (c == '"') {
            inQuote = true;
            // Any quote marks the cell as quoted, so "" is an empty text but not a null cell.
            zelle.inAnfuehrung = true;
        } else if (c == ',') {
            zeile << zelle;
            zelle = ReferenzZelle();
        } else if (c == '\n') {
            zeile << zelle;
            zeilen << zeile;
            zeile.clear();
            zelle = ReferenzZelle();
        } else if (c != '\r') {
            zelle.text += c;
        }
    }
    // A last row without a trailing newline is still kept; a newline at the very end adds no empty
    // row.
    if (!zelle.text.isEmpty() || !zeile.isEmpty()) {
        zeile << zelle;
        zeilen << zeile;
    }
    // Texts as a cell receives them from the database.
    for (QList<ReferenzZelle> &z : zeilen)
        for (ReferenzZelle &r : z)
            r.text = DatenbankText(r.text);
    return zeilen;
}
