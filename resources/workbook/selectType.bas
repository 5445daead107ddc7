Option Explicit

' The claim sheet has one entry row, followed by the totals. Rows and columns count from 0.
Const FIRST_ROW = 6
Const COLUMN_COUNT = 13
Const SUM_COLUMN = 12

' Fills the sheet from the CSV file that AC2 (its folder) and AC3 (its name without ".csv") name, and saves a copy
' beside that file. The result is the copy's path.
Function selectType() As String
    Dim sheet As Object, stem As String, entries As Variant, i As Long
    sheet = ThisComponent.CurrentController.ActiveSheet
    stem = sheet.getCellRangeByName("AC2").String & sheet.getCellRangeByName("AC3").String
    entries = ReadEntries(stem & ".csv")

    If UBound(entries) > 0 Then sheet.Rows.insertByIndex(FIRST_ROW + 1, UBound(entries))
    For i = 0 To UBound(entries)
        WriteEntry(sheet, FIRST_ROW + i, entries(i))
    Next
    If UBound(entries) >= 0 Then WriteTotals(sheet, FIRST_ROW + UBound(entries))
    sheet.getCellRangeByName("AC2:AC3").clearContents(com.sun.star.sheet.CellFlags.STRING)

    Dim format(0) As New com.sun.star.beans.PropertyValue
    format(0).Name = "FilterName"
    format(0).Value = "MS Excel 97"
    ThisComponent.storeToURL(FileUrl(stem & ".xls"), format())
    selectType = stem & ".xls"
End Function

' ConvertToURL would take a "%" or "#" in the path for a part of an address.
Function FileUrl(path As String) As String
    FileUrl = CreateUnoService("com.sun.star.ucb.FileContentProvider").getFileURLFromSystemPath("", path)
End Function

Function ReadEntries(path As String) As Variant
    Dim stream As Object, text As String, count As Long, entries() As Variant
    stream = CreateUnoService("com.sun.star.io.TextInputStream")
    stream.setInputStream(CreateUnoService("com.sun.star.ucb.SimpleFileAccess").openFileRead(FileUrl(path)))
    stream.setEncoding("Shift_JIS")
    Do Until stream.isEOF()
        text = stream.readLine()
        If text <> "" Then
            ReDim Preserve entries(count)
            entries(count) = SplitFields(text)
            count = count + 1
        End If
    Loop
    stream.closeInput()
    ReadEntries = entries
End Function

' Date, boarding time, alighting time, route, fare 1, note 1, distance, way, fare 2, note 2, fare 3, note 3.
Function SplitFields(text As String) As Variant
    Dim fields(11) As String, field As Long, i As Long, c As String, previous As String, quoted As Boolean
    For i = 1 To Len(text)
        c = Mid(text, i, 1)
        If c = """" Then
            If previous = """" And Not quoted Then fields(field) = fields(field) & c
            quoted = Not quoted
        ElseIf c = "," And Not quoted Then
            field = field + 1
            If field > UBound(fields) Then Exit For
        Else
            fields(field) = fields(field) & c
        End If
        previous = c
    Next
    SplitFields = fields
End Function

' Texts are set as strings, so that none is ever taken for a formula.
Sub WriteEntry(sheet As Object, row As Long, fields As Variant)
    Dim sources As Variant, column As Long, cell As Object, text As String
    sources = Array(0, 1, 2, 3, 6, 7, 4, 5, 8, 9, 10, 11)
    For column = 0 To UBound(sources)
        cell = sheet.getCellByPosition(column, row)
        text = fields(sources(column))
        Select Case column
        Case 4, 6, 8, 10
            If text <> "" Then cell.Value = Val(Replace(text, ",", ""))
        Case Else
            cell.String = text
        End Select
    Next
    sheet.getCellByPosition(SUM_COLUMN, row).Formula = Replace("=G#+I#+K#", "#", CStr(row + 1))
End Sub

Sub WriteTotals(sheet As Object, lastRow As Long)
    Dim letter As Variant
    For Each letter In Array("G", "I", "K", "M")
        sheet.getCellRangeByName(letter & (lastRow + 2)).Formula = _
            "=SUM(" & letter & (FIRST_ROW + 1) & ":" & letter & (lastRow + 1) & ")"
    Next
    sheet.getCellRangeByName("B3").String = _
        sheet.getCellByPosition(0, FIRST_ROW).String & " - " & sheet.getCellByPosition(0, lastRow).String
    sheet.getCellRangeByName("B4").Formula = "=M" & (lastRow + 2)
    sheet.setPrintAreas(Array(sheet.getCellRangeByPosition(0, 0, COLUMN_COUNT - 1, lastRow + 1).RangeAddress))
End Sub
