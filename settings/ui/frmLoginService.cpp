/*
 * Asks for the service password once per dialog. prihlas() shows the dialog modally and answers
 * with AppState::gServisLogin, which the constructor clears, so a dialog closed any other way
 * means not logged in.
 */
#include "settings/ui/frmLoginService.h"

#include "core/AppState.h"
#include "platform/Prompts.h"
#include "platform/ui/TextBoxes.h"
#include "settings/ServisPassword.h"
#include "ui_frmLoginService.h"

namespace trv {

frmLoginService::frmLoginService(AppState& state, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmLoginService>()), m_state(state), m_prompts(prompts) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    m_state.gServisLogin = false;
    const QString section = QStringLiteral("frmLoginHeslo");
    setWindowTitle(state.config.DejText(section, QStringLiteral("Caption")));
    m_ui->Label1->setText(state.config.DejText(section, QStringLiteral("Label1")));
    m_ui->Command1->setText(state.config.DejText(section, QStringLiteral("Command1")));
    // Enter in the box is the OK button: it is the dialog's default button.
    connect(m_ui->Command1, &QPushButton::clicked, this, &frmLoginService::Command1_Click);
    m_ui->Text1->setFocus();
}

frmLoginService::~frmLoginService() = default;

bool frmLoginService::prihlas(AppState& state, Prompts& prompts, QWidget* parent) {
    frmLoginService dialog(state, prompts, parent);
    dialog.exec();
    return state.gServisLogin;
}

void frmLoginService::Command1_Click() {
    // The flag is set from this one attempt. A wrong password is reported and the dialog closes
    // either way, so another try needs another prihlas().
    m_state.gServisLogin = overServisHeslo(m_ui->Text1->text());
    if (!m_state.gServisLogin)
        m_prompts.error(m_state.config.DejText(QStringLiteral("frmLoginHeslo"), QStringLiteral("ChybneHeslo")));
    close();
}

} // namespace trv
