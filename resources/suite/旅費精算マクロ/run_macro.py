"""run_macro.py SOFFICE WORKBOOK CSV_FOLDER CSV_NAME: the part of historyxls that speaks to LibreOffice Calc.

Opens the workbook, names the CSV file in AC2 and AC3, runs the macro selectType, prints what that returns, and closes
everything unsaved. The office runs on a profile of its own, so that ending it closes no document of the user's.
"""
import contextlib
import os
import signal
import subprocess
import sys
import tempfile
import time
import uuid

import uno
from com.sun.star.beans import PropertyValue
from com.sun.star.connection import NoConnectException
from com.sun.star.document.MacroExecMode import ALWAYS_EXECUTE_NO_WARN
from com.sun.star.lang import DisposedException

MACRO = "vnd.sun.star.script:Standard.Module1.selectType?language=Basic&location=document"
START_SECONDS = 180
END_SECONDS = 30


def connect(address, office):
    local = uno.getComponentContext()
    resolver = local.ServiceManager.createInstanceWithContext("com.sun.star.bridge.UnoUrlResolver", local)
    deadline = time.monotonic() + START_SECONDS
    while True:
        try:
            context = resolver.resolve(f"uno:{address}StarOffice.ComponentContext")
            return context.ServiceManager.createInstanceWithContext("com.sun.star.frame.Desktop", context)
        except (NoConnectException, DisposedException):
            if office.poll() is not None or time.monotonic() > deadline:
                raise
            time.sleep(0.2)  # the office gives no sign when it starts to listen


@contextlib.contextmanager
def running_office(soffice):
    address = f"pipe,name=norvel-{uuid.uuid4().hex};urp;"
    with tempfile.TemporaryDirectory(prefix="norvel-calc-") as profile:
        command = [soffice, f"-env:UserInstallation={uno.systemPathToFileUrl(profile)}", f"--accept={address}",
                   "--nologo", "--nodefault", "--norestore", "--nolockcheck"]
        if not (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY")):
            command.append("--headless")
        office = subprocess.Popen(command, stdout=subprocess.DEVNULL, start_new_session=True)
        try:
            desktop = connect(address, office)
            yield desktop
            with contextlib.suppress(DisposedException):
                desktop.terminate()
            office.wait(END_SECONDS)
        finally:
            if office.poll() is None:
                os.killpg(office.pid, signal.SIGKILL)
                office.wait()


def main(soffice, workbook, csv_folder, csv_name):
    with running_office(soffice) as desktop:
        # As a template, the workbook is neither locked nor ever written to.
        options = (PropertyValue(Name="MacroExecutionMode", Value=ALWAYS_EXECUTE_NO_WARN),
                   PropertyValue(Name="AsTemplate", Value=True))
        book = desktop.loadComponentFromURL(uno.systemPathToFileUrl(workbook), "_blank", 0, options)
        sheet = book.CurrentController.ActiveSheet
        sheet.getCellRangeByName("AC2").String = csv_folder
        sheet.getCellRangeByName("AC3").String = csv_name
        result = book.getScriptProvider().getScript(MACRO).invoke((), (), ())[0]
        sys.stdout.buffer.write(str(result or "").encode())
        book.setModified(False)
        book.close(True)


if __name__ == "__main__":
    main(*sys.argv[1:])
