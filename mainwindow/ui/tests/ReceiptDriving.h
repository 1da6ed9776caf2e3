#pragma once

#include "testsupport/GuiTestHelpers.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

// Driving the whole program's windows as an operator does: each window answered by its object name as it comes.
namespace trv::test::driving {

// Answers the windows the program shows, by their object names, as they come, and notes their names in order. A
// window without an answer is closed.
class ModalDriver {
public:
    ModalDriver() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || std::find(m_handled.cbegin(), m_handled.cend(), modal) != m_handled.cend())
                return;
            m_handled.emplace_back(modal);
            seen.append(modal->objectName());
            const auto it = m_answers.find(modal->objectName());
            if (it != m_answers.end())
                it->second(modal);
            else
                modal->close();
        });
        m_timer.start(10);
    }
    void on(const QString& name, std::function<void(QWidget*)> answer) { m_answers[name] = std::move(answer); }

    QStringList seen;

private:
    QTimer m_timer;
    std::map<QString, std::function<void(QWidget*)>> m_answers;
    std::vector<QPointer<QWidget>> m_handled;
};

// The closing window as an operator who wants the receipt kept: "Ulož" when it can be pressed, else the button that
// leaves the window ("Zavřít" of a safe bag). What the window showed is noted.
struct ClosingSeen {
    QString file;
    bool saveEnabled = false;
    QString leaveCaption;
};

inline std::function<void(QWidget*)> keepTheReceipt(ClosingSeen& seen) {
    return [&seen](QWidget* closing) {
        seen.file = trv::test::child<QLabel>(closing, "lblEdit")->text();
        auto* save = trv::test::child<QPushButton>(closing, "btnUloz");
        auto* leave = trv::test::child<QPushButton>(closing, "btnVen");
        seen.saveEnabled = save->isEnabled();
        seen.leaveCaption = leave->text();
        if (save->isEnabled())
            save->click();
        else
            leave->click();
        // Whatever a failed save or an unanswered question left open ends here, so that the test goes on to tell.
        if (closing->isVisible())
            static_cast<QDialog*>(closing)->done(QDialog::Rejected);
    };
}

// The working mode a test chooses, by its button in the mode window.
inline std::function<void(QWidget*)> chooseMode(const char* button) {
    return [button](QWidget* mode) { trv::test::child<QPushButton>(mode, button)->click(); };
}

// The manual entry ("Ruční zadání") of an operator who types the codes one after the other, each under the voucher
// type of its length, and closes it. Typed once the driver has returned: a package dialog the typing opens is
// answered by the driver too.
inline std::function<void(QWidget*)> typeCodes(const QStringList& codes) {
    return [codes](QWidget* entry) {
        QTimer::singleShot(0, entry, [entry, codes] {
            auto* types = trv::test::child<QComboBox>(entry, "cmbTypStr");
            auto* code = trv::test::child<QLineEdit>(entry, "txtKod");
            for (const QString& c : codes) {
                for (int i = 0; i < types->count(); ++i) {
                    if (types->itemData(i).toInt() == c.size()) {
                        types->setCurrentIndex(i);
                        break;
                    }
                }
                QTest::keyClicks(code, c);
            }
            trv::test::child<QPushButton>(entry, "cmdKonec")->click();
        });
    };
}

// The cash-desk start: cash desk 101, the given order.
inline std::function<void(QWidget*)> startCashDesk(const QString& order) {
    return [order](QWidget* start) {
        trv::test::child<QLineEdit>(start, "txtPokladni")->setText(QStringLiteral("101"));
        trv::test::child<QLineEdit>(start, "txtPoradi")->setText(order);
        trv::test::child<QPushButton>(start, "btnPrijem")->click();
    };
}

// The SM start of a new file: SM 123, operator Eva, in the document kind `druh` ("" leaves the dialog's own).
inline std::function<void(QWidget*)> startSm(const QString& druh = QString()) {
    return [druh](QWidget* start) {
        if (!druh.isEmpty())
            trv::test::child<QComboBox>(start, "cmbTypSeku")->setEditText(druh);
        trv::test::child<QLineEdit>(start, "txtSM")->setText(QStringLiteral("123"));
        trv::test::child<QLineEdit>(start, "txtOperator")->setText(QStringLiteral("Eva"));
        trv::test::child<QPushButton>(start, "btnPrijem")->click();
    };
}

// The cash-desk start's append road: "Přidání do existujícího souboru", the file of that name chosen in the list.
inline std::function<void(QWidget*)> appendToFile(const QString& name) {
    return [name](QWidget* start) {
        trv::test::child<QRadioButton>(start, "optPrid")->click();
        auto* list = trv::test::child<QListWidget>(start, "listDataS");
        list->setCurrentItem(list->findItems(name, Qt::MatchExactly).front());
        trv::test::child<QPushButton>(start, "btnPrijem")->click();
    };
}

} // namespace trv::test::driving
