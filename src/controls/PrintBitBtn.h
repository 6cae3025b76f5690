#pragma once

#include "platform/BitBtn.h"

// Bitmap button that prints its window: after its OnClick handlers it shows
// the printer setup dialog and, when confirmed, prints the window's image on
// one landscape page of the program's printer. The printer stays in landscape.
// A printout into a PDF file ends with a notice naming the file.
class TPrintBitBtn : public TBitBtn
{
    Q_OBJECT

public:
    using TBitBtn::TBitBtn;

    void Click() override;
};

// Prints the window's image on one page of the program's printer: at its size
// on screen, made smaller when it would not fit the printable area. The image
// is the window's picture at its own pixels, scaled by the page. Raises a
// Fehler when the printer cannot start or finish the job.
void FensterDrucken(QWidget *fenster);
