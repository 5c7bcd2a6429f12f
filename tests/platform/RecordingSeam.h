/*
 * TRecordingSeam installs itself as the process's dialog seam when constructed and clears the seam
 * when destroyed, so it must outlive the code it observes. Open and save requests are counted and
 * either cancel (empty Answer) or write Answer into the dialog as the chosen file. Message boxes
 * and replace prompts are only logged, and each prompt is answered with ReplaceAnswer.
 */
#pragma once
// A dialog seam that records what would have been shown and answers as told.

#include "Dialogs.h"

#include <QList>
#include <QString>

struct TShownBox {
    QString Caption;
    QString Text;
    TMsgIcon Icon;
};

class TRecordingSeam : public TDialogSeam {
public:
    TRecordingSeam() { SetDialogSeam(this); }
    ~TRecordingSeam() override { SetDialogSeam(nullptr); }

    bool ExecuteOpen(TOpenDialog& Dialog) override {
        ++OpenCalls;
        // Cancelling leaves the dialog's file name as it was; only a non-empty Answer reaches
        // SetFileName.
        if (Answer.isEmpty()) return false;
        Dialog.SetFileName(Answer);
        return true;
    }
    bool ExecuteSave(TSaveDialog& Dialog) override {
        ++SaveCalls;
        if (Answer.isEmpty()) return false;
        Dialog.SetFileName(Answer);
        return true;
    }
    void MessageBox(const QString& Caption, const QString& Text, TMsgIcon Icon) override {
        Boxes.append({Caption, Text, Icon});
    }
    bool ConfirmReplace(const QString& FileName) override {
        ReplaceAsked.append(FileName);
        return ReplaceAnswer;
    }

    QString Answer; // the file the user "chooses"; empty cancels
    bool ReplaceAnswer = true;
    int OpenCalls = 0, SaveCalls = 0;
    QList<TShownBox> Boxes;
    QStringList ReplaceAsked;
};
