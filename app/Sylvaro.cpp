// Sylvaro: a meadow of grass and flowering plants swaying in the wind.
#include "app/principale.h"
#include "framework/device/Application.h"

int main() {
  framework::TApplication Application;
  Application.Initialize();
  Application.CreateForm(fPrincipale);
  Application.Run();
  return Application.ExitCode();
}
