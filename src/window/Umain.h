#pragma once

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <string>

#include "platform/memory_headroom.h"
#include "window/listing_box.h"
#include "window/plot_picture_widget.h"
#include "window/show_failure.h"

// The program's only window: seven input fields with their labels, the
// details check box, the equation, the listing box, the two plots and three
// buttons. Between handlers its whole state lies in the controls.
class TfMain : public QWidget {
    Q_OBJECT
public:
    explicit TfMain(QWidget* parent = nullptr);
    ~TfMain() override;

    QPushButton* bOk;
    QPushButton* bclose;
    ListingBox* mmemo;
    PlotPictureWidget* iimg;
    PlotPictureWidget* iimg2;
    QLineEdit* eh;
    QLineEdit* ek;
    QLineEdit* ea1;
    QLineEdit* ea2;
    QLineEdit* ea3;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    QLabel* Image1;
    QPushButton* bhelp;
    QFrame* Bevel1;
    QLineEdit* ex0;
    QLineEdit* ey0;
    QLabel* Label9;
    QLabel* Label10;
    QCheckBox* cdat;

    void bOkClick();
    void bhelpClick();
    void iimgClick();
    void iimg2Click();

    // What the handlers work with besides the controls: the decimal separator
    // of the regional settings (read again when they change), the memory a
    // listing may take, and the guard that shows a handler's failure.
    std::string decimalSeparator;
    MemoryProbe memoryProbe = SystemMemoryLimits;
    FailureGuard guard;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QMetaObject::Connection defaultLook_;
};

// The main window, once start-up has created it.
extern TfMain* fMain;
