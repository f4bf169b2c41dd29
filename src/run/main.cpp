// motor_sim: one batch run of the internal ballistics of a solid-propellant
// motor, from entrada.txt in the working directory to the files of ./output/.
int main() { return 0; }
