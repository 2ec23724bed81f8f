/*
 * Declares the about dialog, whose constructor does all the set-up.
 */
#pragma once
// "指走り！２のバージョン情報".
#include <QDialog>

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
