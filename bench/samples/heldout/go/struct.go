type Server struct {
	Addr    string
	Timeout time.Duration
}

func (s *Server) Start() error {
	return http.ListenAndServe(s.Addr, nil)
}
