! Independent renderer for the format tests: reads cases "K w d bits" from
! casos.txt (K = E for ESw.d, D for Dw.d, I for Iw; bits is the 64-bit
! pattern of the real, or the integer itself) and writes one rendered field
! per line to saida.txt.
program oraculo_formatos
  implicit none
  character(len=1) :: tipo
  integer :: w, d, io
  integer(kind=8) :: bits
  real(kind=8) :: x
  character(len=40) :: fmt
  open(unit=10, file='casos.txt', status='old', action='read')
  open(unit=11, file='saida.txt', status='replace', action='write')
  do
    read(10, *, iostat=io) tipo, w, d, bits
    if (io /= 0) exit
    if (tipo == 'I') then
      write(fmt, '(A,I0,A)') '(I', w, ')'
      write(11, fmt) int(bits, kind=4)
    else
      x = transfer(bits, x)
      if (tipo == 'E') then
        write(fmt, '(A,I0,A,I0,A)') '(ES', w, '.', d, ')'
      else
        write(fmt, '(A,I0,A,I0,A)') '(D', w, '.', d, ')'
      end if
      write(11, fmt) x
    end if
  end do
  close(11)
end program oraculo_formatos
