copy c:\metrec\data\20261214\010937.bmp c:\Vantrel\upload\50.bmp
cd c:\
cd vantrel
sleep 10
cd c:\
cd program files
cd irfanview
i_view32 c:\vantrel\upload\50.bmp /resize=(384,288) /resample /convert=c:\vantrel\upload\50.jpg /jpgq=90 /silent
cd c:\
cd vantrel
sleep 10
ftp -s:C:\Vantrel\Script_.txt ftp.example.org
ncftpput -f c:\Vantrel\login.cfg -F \\ c:\Vantrel\upload\50.jpg
ncftpput -f c:\Vantrel\login.cfg -F \\ c:\Vantrel\upload\50.txt
del c:\Vantrel\upload\*.* /Q
