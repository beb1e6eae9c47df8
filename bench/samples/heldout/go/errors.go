f, err := os.Open("data.txt")
if err != nil {
	log.Fatal(err)
}
defer f.Close()
